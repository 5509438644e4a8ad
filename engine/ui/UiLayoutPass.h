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

// A graphic that may catch the pointer (when it is a raycast target), in screen pixels.
struct UiHit {
    Rect screenRect;
    Graphic* graphic = nullptr;
};

// One walk over the canvases, in drawing order: lays out every rect transform, sets the widgets'
// tints and slider/toggle visuals, and collects the draw list and the pointer targets (later
// entries lie over earlier ones). Inactive objects and everything under them are skipped;
// disabled graphics are neither drawn nor hit.
class UiLayoutPass {
public:
    UiLayoutPass();
    void run(std::span<Canvas* const> canvases, Vector2 screenSize, uint64_t frame);

    const UiDrawList& drawList() const { return list_; }
    const std::vector<UiHit>& hits() const { return hits_; }

private:
    void visit(GameObject* obj, const Rect& parent, bool isRoot);

    UiDrawList list_;
    std::vector<UiHit> hits_;
    int canvasIndex_ = 0;
    float scale_ = 1;
    uint64_t frame_ = 0;
};

}  // namespace hunt
