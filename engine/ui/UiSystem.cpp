/*
 * Routes queued pointer events to widgets, keeps the canvas layout current and runs the label
 * callbacks. Events wait in pending_ until the input or draw phase, when route() finds the widget
 * through widgetAt() and hitAt(), which lay out again first if the layout is stale. A pointer slot
 * remembers the pressed widget from the press to the release, so that moves and the release reach
 * the same one. draw() handles the remaining events against the old layout before it makes the new
 * one.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace hunt {

// Without an input system, events arrive through pointerEvent() alone. With one, it must outlive
// this object, since the destructor unregisters from it.
UiSystem::UiSystem(InputSystem* input) : input_(input) {
    canvases_.reserve(8);
    ordered_.reserve(8);
    pending_.reserve(64);
    guis_.reserve(16);
    if (input_) input_->addPointerListener(this);
}

UiSystem::~UiSystem() {
    if (input_) input_->removePointerListener(this);
}

// Uses the same lookup as the press in route(), but a widget that isn't interactable gives false
// here.
bool UiSystem::takesPointerAt(Vector2 p) {
    Selectable* s = widgetAt(p);
    return s && s->isInteractable();
}

void UiSystem::onPointerAction(const PointerAction& a) {
    if (!a.taken) return;  // the game's
    // Indexed by the action's kind, so the order must match that enum's values.
    static constexpr PointerEvent::Type kTypes[] = {PointerEvent::Type::Down,
                                                    PointerEvent::Type::Move,
                                                    PointerEvent::Type::Up,
                                                    PointerEvent::Type::Cancel};
    // The interface keeps -1 for an empty slot: the mouse and scripted presses are 0, fingers 1 up.
    const int id = a.pointerId < 0 ? 0 : a.pointerId + 1;
    pointerEvent({kTypes[static_cast<int>(a.kind)], a.position, id});
}

// Adding a canvas twice changes nothing and doesn't make the layout stale.
void UiSystem::addCanvas(Canvas* canvas) {
    for (const auto& c : canvases_)
        if (c.get() == canvas) return;
    canvases_.emplace_back(canvas);
    invalidateLayout();
}

void UiSystem::removeCanvas(Canvas* canvas) {
    // Also drops references whose canvas is already gone.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
    invalidateLayout();
}

void UiSystem::sceneUnloading(Engine&, Scene&) {
    invalidateLayout();
}

void UiSystem::sceneActivated(Engine&, Scene&) {
    invalidateLayout();
}

void UiSystem::orderCanvases() {
    if (!scanned_) {
        // Canvases enabled before this system was added have not registered themselves.
        scanned_ = true;
        if (Engine* e = Engine::currentOrNull())
            for (Canvas* c : e->findObjectsOfType<Canvas>())
                if (c->isActiveAndEnabled()) addCanvas(c);
    }
    ordered_.clear();
    for (const auto& c : canvases_) {
        Canvas* canvas = c.get();
        if (!canvas) continue;
        // A canvas inside another is laid out and drawn as part of the outer one.
        bool nested = false;
        for (Transform* t = canvas->transform()->parent(); t && !nested; t = t->parent())
            nested = t->gameObject()->getComponent<Canvas>() != nullptr;
        if (!nested) ordered_.push_back(canvas);
    }
    // Stable: equal sort orders keep the order they were enabled in.
    for (size_t i = 1; i < ordered_.size(); ++i)
        for (size_t j = i; j > 0 && ordered_[j - 1]->sortOrder > ordered_[j]->sortOrder; --j)
            std::swap(ordered_[j - 1], ordered_[j]);
}

// Canvases are ordered first, because the initial scan can add some and so raise structureVersion_
// and set layoutStale_. The version is therefore read afterwards, and the flag is cleared last.
void UiSystem::refreshLayout() {
    orderCanvases();
    Engine* e = Engine::currentOrNull();
    layout_.run(ordered_, screenSize_, e ? e->time().frameCount : 0, structureVersion_);
    layoutStale_ = false;
}

Graphic* UiSystem::hitAt(Vector2 p) {
    if (layoutStale_) refreshLayout();
    const auto& hits = layout_.hits();
    // Runs backwards since later hits lie on top; the test before the decrement also copes with an
    // empty list.
    for (size_t i = hits.size(); i-- > 0;) {
        const UiHit& h = hits[i];
        // Flags flipped since the layout count at once.
        if (h.screenRect.contains(p) && h.graphic->raycastTarget && h.graphic->isActiveAndEnabled())
            return h.graphic;
    }
    return nullptr;
}

Selectable* UiSystem::widgetAt(Vector2 p) {
    Graphic* g = hitAt(p);
    if (!g) return nullptr;
    // Climbs from the graphic and takes the first enabled widget. The search ends at the nearest
    // canvas, after that canvas's own object has been checked.
    for (Transform* t = g->transform(); t; t = t->parent()) {
        GameObject* obj = t->gameObject();
        for (const auto& c : obj->components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && !s->engineState().destroying && s->isActiveAndEnabled()) return s;
        }
        if (obj->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// Finds the slot of this pointer, or claims a free one (negative id) when create is set. Returns
// null if there is none.
UiSystem::PointerState* UiSystem::pointer(int id, bool create) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    if (!create) return nullptr;
    for (auto& p : pointers_)
        if (p.id < 0) {
            p.id = id;
            return &p;
        }
    return nullptr;  // more fingers than we follow
}

void UiSystem::route(const PointerEvent& e) {
    using Type = PointerEvent::Type;
    switch (e.type) {
        case Type::Down: {
            PointerState* ps = pointer(e.pointerId, true);
            if (!ps) return;
            // A second press without a release in between lets go of the old widget without
            // clicking it.
            if (Selectable* old = ps->pressed.get()) old->setPressedInternal(false);
            ps->pressed.reset();
            Selectable* s = widgetAt(e.position);
            // The slot stays claimed with nothing pressed, so later moves and the release of this
            // pointer do nothing.
            if (!s || !s->isInteractable()) return;
            ps->pressed = Ref<Selectable>(s);
            s->setPressedInternal(true);
            s->pointerDown(e.position);
            break;
        }
        case Type::Move: {
            // Doesn't claim a slot: a pointer that isn't down has nothing to drag.
            PointerState* ps = pointer(e.pointerId, false);
            Selectable* s = ps ? ps->pressed.get() : nullptr;
            if (s && s->isInteractable()) s->pointerDrag(e.position);
            break;
        }
        case Type::Up:
        case Type::Cancel: {
            PointerState* ps = pointer(e.pointerId, false);
            if (!ps) return;
            Selectable* s = ps->pressed.get();
            // The slot is freed before the widget is told, so it is ready for a new press whatever
            // the callbacks do.
            ps->pressed.reset();
            ps->id = -1;
            if (!s) return;
            s->setPressedInternal(false);
            // A cancel never clicks. Interactability is asked again, as it may have changed since
            // the press.
            if (e.type == Type::Up && s->isInteractable() && widgetAt(e.position) == s) {
                s->pointerClick();
            }
            break;
        }
    }
}

bool UiSystem::processPointerEvents() {
    if (pending_.empty()) return false;
    // Index loop: a click may queue further events, which are routed in this same pass.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, because an event queued during route() can reallocate pending_.
        PointerEvent e = pending_[i];
        route(e);
    }
    pending_.clear();
    return true;
}

void UiSystem::input(Engine&) {
    processPointerEvents();
}

// Stores whether there was an owner at all; otherwise a callback without one would look like one
// whose owner was destroyed. During the pass new entries wait in guisAdded_, as growing guis_
// would break the loop in draw().
int UiSystem::addGui(Component* owner, std::function<void(GuiPass&)> fn) {
    GuiEntry entry{++lastGuiId_, owner != nullptr, Ref<Component>(owner), std::move(fn)};
    (inGuiPass_ ? guisAdded_ : guis_).push_back(std::move(entry));
    return lastGuiId_;
}

// Only marks the entry, so a callback can remove itself while it runs. The next sweep in draw()
// erases it.
void UiSystem::removeGui(int id) {
    for (auto* list : {&guis_, &guisAdded_})
        for (auto& g : *list)
            if (g.id == id) g.removed = true;
    guisDirty_ = true;
}

void UiSystem::draw(Engine&) {
    processPointerEvents();
    refreshLayout();

    gui_.beginInternal(screenSize_);
    inGuiPass_ = true;
    for (GuiEntry& g : guis_) {
        if (g.removed) continue;
        if (g.owned) {
            Component* owner = g.owner.get();
            if (!owner) {
                g.removed = true;
                guisDirty_ = true;
                continue;
            }
            // Skipped for this frame but kept, so it runs again once the owner is enabled.
            if (!owner->isActiveAndEnabled()) continue;
        }
        g.fn(gui_);
    }
    inGuiPass_ = false;
    // Joined before the sweep, so an entry both added and removed during the pass is erased too.
    if (!guisAdded_.empty()) {
        for (auto& g : guisAdded_) guis_.push_back(std::move(g));
        guisAdded_.clear();
    }
    if (guisDirty_) {
        std::erase_if(guis_, [](const GuiEntry& g) { return g.removed; });
        guisDirty_ = false;
    }
}

}  // namespace hunt
