#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace hunt {

// The rectangle of an interface object, beside its Transform.
//
// One convention throughout the interface: the origin is the top-left corner and y grows
// downward, for anchors, pivots, positions and every resulting rectangle. anchorMin (0, 0) is
// the parent's top-left corner, anchorMax (1, 1) its bottom-right; a pivot of (0.5, 0.5) is the
// centre; a positive anchoredPosition.y moves the rectangle down.
//
// Per axis: the anchor box spans parent.min + anchorMin * parent.size to
// parent.min + anchorMax * parent.size; the rectangle is that box grown by sizeDelta, and its
// pivot sits at the anchor box's pivot point moved by anchoredPosition.
// Rectangles are in canvas units (the reference resolution's pixels) and, after the canvas scale,
// in screen pixels. The Transform's position, rotation and scale do not move interface rectangles.
class RectTransform : public Component {
    HUNT_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;

    // Anchors both corners to one point of the parent.
    void setAnchor(Vector2 point) { anchorMin = anchorMax = point; }
    // Stretches over the whole parent with no margin.
    void stretch();

    // The rectangle for a parent rectangle (both in the same units).
    Rect computeRect(const Rect& parent) const;

    // Results of the interface's last layout pass (UiSystem::refreshLayout runs one at once).
    const Rect& rect() const { return canvasRect_; }        // canvas units
    const Rect& screenRect() const { return screenRect_; }  // screen pixels
    uint64_t layoutFrame() const { return layoutFrame_; }   // frame of that pass

    // Tell the interface that a pointer target appeared or went; overrides call these first.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(TypeBuilder<RectTransform>& t);

    // Set by the layout pass.
    void setLayoutInternal(const Rect& canvasRect, float scale, uint64_t frame);

private:
    Rect canvasRect_;
    Rect screenRect_;
    uint64_t layoutFrame_ = 0;
};

}  // namespace hunt
