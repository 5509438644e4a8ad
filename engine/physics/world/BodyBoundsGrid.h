#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/world/Aabb.h"

namespace hunt {

// The world boxes of bodies in a grid over X and Z, for asking cheaply whether a segment may meet
// any of them: a ray that touches none of the boxes it could see meets none of those bodies, so
// the exact (and far dearer) test can be left out. The answer errs only towards "may": boxes are
// widened a little and each goes into every cell its widened box overlaps.
class BodyBoundsGrid {
public:
    struct Body {
        Aabb box;
        uint32_t layers = 0;   // the layer bits a ray mask must share to see it
        bool trigger = false;  // seen only by rays that hit triggers
        uint32_t id = 0;       // what gather() hands back for it
        // A box turned in the world: its centre, its own axes (unit) and half sizes. A segment
        // then has to touch that box as well.
        bool turned = false;
        Vector3 center, axes[3], half;
    };

    // Replaces what the grid holds, keeping its storage for the next time.
    void rebuild(const std::vector<Body>& bodies);
    // Puts body `i` (its place in the list rebuild() was given) where it is now; false when only
    // a rebuild can (the grid is then unchanged). Either way the grid meets the same bodies as a
    // rebuild would (gather may list them in another order).
    bool update(size_t i, const Body& body);

    // Whether the segment from `from` to `to` touches the box of a body that a ray with `mask`
    // (and `hitTriggers`) sees.
    bool mayMeet(Vector3 from, Vector3 to, uint32_t mask, bool hitTriggers) const;
    // The ids of every such body, each once, into `ids` (cleared first).
    void gather(Vector3 from, Vector3 to, uint32_t mask, bool hitTriggers, std::vector<uint32_t>& ids) const;

private:
    struct Entry {
        Vector3 min, max;  // widened
        uint32_t layers;
        bool trigger;
    };
    struct Segment {
        Vector3 from, d, invD;  // invD: 1 / d on each axis where d is not 0
        float pad;              // the segment's own rounding, added to every box
    };
    static Entry entryOf(const Body& b);
    struct Span;
    Span spanOf(const Entry& e) const;
    static bool touches(const Entry& e, const Segment& s);
    static bool touchesTurned(const Body& b, const Segment& s);
    // Calls `seen(index)` for the entries the segment touches until it answers true; answers
    // whether it did.
    template <class Seen>
    bool visit(Vector3 from, Vector3 to, uint32_t mask, bool hitTriggers, Seen&& seen) const;

    struct Span {
        int x0, x1, z0, z1;  // cells, inclusive; none when x1 < x0
    };

    std::vector<Entry> entries_;
    std::vector<Body> bodies_;  // as given, for ids and turned boxes
    // Cells row by row (Z rows of X cells): cellStart_[c] .. cellStart_[c + 1] index into
    // cellEntries_. Boxes covering many cells are kept apart in wide_ and tried for every segment.
    std::vector<uint32_t> cellStart_, cellEntries_, wide_;
    int movedOut_ = 0;  // boxes update() moved out of their cells into wide_ since the rebuild
    int cellsX_ = 0, cellsZ_ = 0;
    float originX_ = 0, originZ_ = 0;
    float cellSize_ = 1, invCell_ = 1;
    Vector3 min_, max_;  // around every entry
    std::vector<Span> spans_;     // each entry's cells (none when in wide_), kept for update()
    std::vector<uint32_t> fill_;  // scratch of rebuild()
};

}  // namespace hunt
