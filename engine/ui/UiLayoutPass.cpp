/*
 * Turns the canvases' object trees into a flat node list and, on each run, into draw items and
 * pointer targets. run() first decides whether the list still fits the given canvases and
 * structure version, and calls build() if it doesn't. lay() then walks the nodes once from front
 * to back. The whole pass leans on one ordering rule: addNode() stores a parent before its
 * children, so a parent's rectangle is ready when a child needs it, and later entries lie on top.
 */
#include "engine/ui/UiLayoutPass.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hunt {
namespace {

// Any state other than Pressed or Disabled gets the normal colour.
Color stateColor(const Selectable& s) {
    switch (s.state()) {
        case Selectable::State::Pressed:
            return s.pressedColor;
        case Selectable::State::Disabled:
            return s.disabledColor;
        default:
            return s.normalColor;
    }
}

}  // namespace

// Room for a usual interface. The passes clear these lists rather than replace them, so the memory
// is kept from frame to frame.
UiLayoutPass::UiLayoutPass() {
    list_.canvases.reserve(8);
    list_.items.reserve(256);
    hits_.reserve(256);
    nodes_.reserve(512);
    rects_.reserve(512);
    builtFor_.reserve(8);
}

// Walks depth first and stores the object before its children. A canvas with children A and C,
// where A holds B, gives nodes 0 to 3 as canvas, A, B, C with parents -1, 0, 1, 0.
void UiLayoutPass::addNode(Transform* t, int parent, int canvas, uint32_t indexInParent) {
    GameObject* obj = t->gameObject();
    // Leaves out the whole subtree. Its siblings keep their true index, because the loop below
    // counts inactive children too.
    if (!obj->activeSelf()) return;
    Node n;
    n.transform = t;
    n.parent = parent;
    n.canvas = canvas;
    n.indexInParent = indexInParent;
    // The full count, inactive children included, since lay() compares it with the transform's own
    // list.
    n.childCount = t->children().size();
    for (const auto& c : obj->components()) {
        Component* comp = c.get();
        if (comp == t || comp->engineState().destroying) continue;
        // The common types are told apart by comparing type pointers; the dynamic casts run just
        // for other classes, such as subclasses. The first match of each sort wins, and further
        // ones on the object are ignored.
        const TypeInfo* type = comp->typeInfo();
        if (type == &RectTransform::staticType()) {
            if (!n.rect) n.rect = static_cast<RectTransform*>(comp);
        } else if (type == &Image::staticType() || type == &Text::staticType()) {
            if (!n.graphic) n.graphic = static_cast<Graphic*>(comp);
        } else if (type == &Button::staticType() || type == &Slider::staticType() ||
                   type == &Toggle::staticType()) {
            if (!n.widget) n.widget = static_cast<Selectable*>(comp);
        } else if (!n.graphic && (n.graphic = dynamic_cast<Graphic*>(comp))) {
        } else if (!n.widget) {
            n.widget = dynamic_cast<Selectable*>(comp);
        }
    }
    // Children refer to this node by index, because the recursion can grow nodes_ and move its
    // elements.
    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back(n);
    const auto& children = t->children();
    for (uint32_t i = 0; i < children.size(); ++i) addNode(children[i], self, canvas, i);
}

void UiLayoutPass::build(std::span<Canvas* const> canvases) {
    nodes_.clear();
    builtFor_.clear();
    int index = 0;
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        builtFor_.push_back(canvas);
        // The index counts active canvases only. lay() fills list_.canvases from builtFor_ in the
        // same order, so a node's index finds its own canvas.
        addNode(canvas->transform(), -1, index++, 0);
    }
}

void UiLayoutPass::run(std::span<Canvas* const> canvases, Vector2 screen, uint64_t frame,
                       uint64_t structureVersion) {
    frame_ = frame;
    // The canvases in use, in order, must be the ones the nodes were made for.
    bool same = structureVersion == builtVersion_;
    size_t active = 0;
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled()) continue;
        same = same && active < builtFor_.size() && builtFor_[active] == c;
        ++active;
    }
    // Catches canvases missing at the end: built for two with only the first still active, the
    // loop finds no difference, but 1 is not 2.
    same = same && active == builtFor_.size();
    if (!same) {
        build(canvases);
        builtVersion_ = structureVersion;
    }
    if (!lay(canvases, screen)) {
        // The hierarchy changed under the nodes: make them again and lay out once more.
        build(canvases);
        lay(canvases, screen);
    }
}

// Returns false as soon as a node no longer fits its transform. The output is then half filled,
// which is why each call begins by clearing it.
bool UiLayoutPass::lay(std::span<Canvas* const> canvases, Vector2 screen) {
    list_.screenSize = screen;
    list_.canvases.clear();
    list_.items.clear();
    hits_.clear();
    for (const Canvas* canvas : builtFor_) {
        UiCanvasFrame cf;
        cf.canvas = canvas;
        cf.scaleFactor = canvas->scaleFactorFor(screen);
        // A 1280x720 screen at scale 2 is 640x360 canvas units.
        cf.size = screen / cf.scaleFactor;
        cf.sortOrder = canvas->sortOrder;
        list_.canvases.push_back(cf);
    }
    (void)canvases;
    rects_.resize(nodes_.size());

    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // A child was added or removed since the build.
        if (n.transform->children().size() != n.childCount) return false;
        const UiCanvasFrame& cf = list_.canvases[n.canvas];
        const float scale = cf.scaleFactor;
        Rect rect;
        if (n.parent < 0) {
            rect = {0, 0, cf.size.x, cf.size.y};  // the canvas covers the whole screen
        } else {
            const Node& p = nodes_[n.parent];
            const auto& siblings = p.transform->children();
            // The count can stay equal while children swap places or one replaces another, so the
            // position is compared as well. The bounds test must come first.
            if (n.indexInParent >= siblings.size() || siblings[n.indexInParent] != n.transform)
                return false;
            // An object without a rect transform passes its parent's rectangle on unchanged.
            rect = n.rect ? n.rect->computeRect(rects_[n.parent]) : rects_[n.parent];
        }
        rects_[i] = rect;
        if (n.rect) n.rect->setLayoutInternal(rect, scale, frame_);

        Graphic* graphic = n.graphic;
        // Comes before the draw item is made, as the item copies the tint. A target graphic
        // further down the tree also has its tint before its own node is reached.
        if (Selectable* selectable = n.widget; selectable && selectable->enabled()) {
            Graphic* target = selectable->targetGraphic.get();
            if (!target) target = graphic;  // the graphic on its own object
            if (target) target->setTint(stateColor(*selectable));
            if (selectable->typeInfo() == &Slider::staticType())
                static_cast<Slider*>(selectable)->updateVisuals();
            else if (selectable->typeInfo() == &Toggle::staticType())
                static_cast<Toggle*>(selectable)->updateVisuals();
        }

        if (!graphic || !graphic->enabled()) continue;
        // Filled in place and taken off again below when there turns out to be nothing to draw.
        UiDrawItem& item = list_.items.emplace_back();
        item.canvas = n.canvas;
        item.rect = rect;
        item.source = graphic;
        bool draw = true;
        if (graphic->typeInfo() == &Text::staticType()) {
            auto* text = static_cast<Text*>(graphic);
            item.kind = UiDrawKind::Text;
            item.color = text->tint();
            item.runs = &text->runs();
            item.runsVersion = text->runsVersion();
            item.alignment = text->alignment;
            item.font = &text->font;
            item.wrap = text->wrap;
            draw = !item.runs->empty() && item.color.a > 0;
        } else {
            item.kind = UiDrawKind::Image;
            item.color = graphic->drawnColor();
            if (graphic->typeInfo() == &Image::staticType()) {
                auto* image = static_cast<Image*>(graphic);
                item.sprite = image->sprite.get();
                item.filled = image->imageType == ImageType::Filled;
                item.fillMethod = image->fillMethod;
                item.fillAmount = image->fillAmount();
                item.fillOrigin = image->fillOrigin;
                item.fillClockwise = image->fillClockwise;
                // A filled image at amount zero covers nothing.
                if (item.filled && item.fillAmount <= 0) draw = false;
            }
            draw = draw && item.color.a > 0;
        }
        // Only the draw item goes. The hit entry is still added, so a fully transparent graphic
        // can catch the pointer. Hits are in pixels: x 10 and width 100 at scale 2 become 20 and
        // 200.
        if (!draw) list_.items.pop_back();
        // Every drawn graphic is a candidate: its raycastTarget flag is read when hit testing.
        hits_.push_back(
            {{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale}, graphic});
    }
    return true;
}

}  // namespace hunt
