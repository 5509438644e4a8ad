#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace hunt {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;
class Transform;

// A graphic that may catch the pointer (when it is a raycast target), in screen pixels.
struct UiHit {
    Rect screenRect;
    Graphic* graphic = nullptr;
};

// One pass over the canvases, in drawing order: lays out every rect transform, sets the widgets'
// tints and slider/toggle visuals, and collects the draw list and the pointer targets (later
// entries lie over earlier ones). Inactive objects and everything under them are skipped;
// disabled graphics are neither drawn nor hit.
//
// The hierarchy walk is kept as a flat list of nodes (each object's rect transform, graphic and
// widget found once), rebuilt when the structure version changes (interface components enabled,
// disabled or destroyed, canvases added or removed) or when the list no longer matches the
// transforms (an object moved to another parent or place among its siblings, a child added or
// removed).
class UiLayoutPass {
public:
    UiLayoutPass();
    void run(std::span<Canvas* const> canvases, Vector2 screenSize, uint64_t frame,
             uint64_t structureVersion);

    const UiDrawList& drawList() const { return list_; }
    const std::vector<UiHit>& hits() const { return hits_; }

private:
    struct Node {
        Transform* transform = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        Selectable* widget = nullptr;
        int parent = -1;  // -1: a canvas
        int canvas = 0;
        uint32_t indexInParent = 0;
        size_t childCount = 0;
    };

    void build(std::span<Canvas* const> canvases);
    void addNode(Transform* t, int parent, int canvas, uint32_t indexInParent);
    bool lay(std::span<Canvas* const> canvases, Vector2 screen);

    UiDrawList list_;
    std::vector<UiHit> hits_;
    std::vector<Node> nodes_;
    std::vector<Rect> rects_;  // per node, this pass
    std::vector<const Canvas*> builtFor_;
    uint64_t builtVersion_ = ~0ull;
    uint64_t frame_ = 0;
};

}  // namespace hunt
