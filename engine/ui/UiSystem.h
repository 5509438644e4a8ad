#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/input/PointerListener.h"
#include "engine/ui/GuiPass.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayoutPass.h"

namespace hunt {

class Canvas;
class Component;
class InputSystem;
class Graphic;
class Selectable;

// The interface's part of the frame. Pointer events queue up and are routed at the start of the
// input phase (and, for events that arrive later in the frame, at the start of the draw phase).
// They meet the layout of the last frame drawn, the picture the player saw: every event of a
// frame meets the same picture, whatever the game does in between. It is laid out again first
// only when interface objects have appeared or gone since (a rect transform or graphic enabled
// or disabled, a canvas added or removed, a scene change), so that a widget made this frame can
// be pressed at once. Rectangles moved by code since the last frame are not seen until drawn;
// raycastTarget and interactable flags count at once. In the draw phase it lays out the
// canvases, builds the draw list and runs the interface pass for immediate-mode labels.
//
// Routing: a press goes to the topmost graphic under the pointer that is a raycast target (later
// siblings and children lie over earlier ones; higher canvas sort orders over lower). From that
// graphic the press goes to the nearest enabled widget on it or above it; a widget that is not
// interactable swallows the press and does nothing. Graphics that are not raycast targets let
// the pointer through. Releasing over the same widget clicks it. A pressed slider follows the
// pointer while it moves.
//
// Pointers come straight from the input kit, before the game sees them: a pointer that goes down
// on an interactable widget is the interface's (the kit keeps it from "Fire1", "Mouse X"/"Mouse Y"
// and the game's touches until it is lifted); every other pointer is the game's, and the interface
// leaves it alone. Both count pixels from the top-left, y down, so nothing is converted.
class UiSystem : public EngineSystem, public PointerSink, public PointerListener {
public:
    // With an input system (added to the engine before this one), the interface listens to it.
    explicit UiSystem(InputSystem* input = nullptr);
    ~UiSystem() override;

    // Screen size in pixels (the window or the offscreen target).
    void setScreenSize(Vector2 size) { screenSize_ = size; }
    Vector2 screenSize() const { return screenSize_; }

    // Pointers in screen pixels, origin top-left, y down.
    void pointerEvent(const PointerEvent& event) override { pending_.push_back(event); }
    void pointerDown(Vector2 p, int id = 0) { pointerEvent({PointerEvent::Type::Down, p, id}); }
    void pointerMove(Vector2 p, int id = 0) { pointerEvent({PointerEvent::Type::Move, p, id}); }
    void pointerUp(Vector2 p, int id = 0) { pointerEvent({PointerEvent::Type::Up, p, id}); }
    // Routes the queued events now; true when there were any (the layout is then fresh).
    bool processPointerEvents();

    // The input kit's side: a press here reaches an interactable widget; the actions of the
    // pointers taken that way are queued for routing.
    bool takesPointerAt(Vector2 screen) override;
    void onPointerAction(const PointerAction& action) override;

    // Whether a raycast-target graphic lies under this screen point.
    bool isPointerOverInterface(Vector2 screen) { return hitAt(screen) != nullptr; }
    // The topmost raycast-target graphic there, and the widget that a press there would reach.
    Graphic* hitAt(Vector2 screen);
    Selectable* widgetAt(Vector2 screen);

    // Lays out every canvas now (so rect transforms report fresh rectangles).
    void refreshLayout();
    // Interface objects appeared or went away: lay out again before the next hit test.
    void invalidateLayout() {
        layoutStale_ = true;
        ++structureVersion_;
    }
    const UiDrawList& drawList() const { return layout_.drawList(); }
    std::span<const GuiLabel> labels() const { return gui_.labels(); }

    // Interface-pass callbacks: run in every draw while the owner (if any) is active and enabled;
    // dropped once the owner is destroyed.
    int addGui(Component* owner, std::function<void(GuiPass&)> fn);
    void removeGui(int id);

    // Canvases register themselves while enabled.
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);

    void input(Engine&) override;
    void draw(Engine&) override;
    void sceneActivated(Engine&, Scene&) override;
    void sceneUnloading(Engine&, Scene&) override;

private:
    struct PointerState {
        int id = -1;
        Ref<Selectable> pressed;
    };
    struct GuiEntry {
        int id;
        bool owned;
        Ref<Component> owner;
        std::function<void(GuiPass&)> fn;
        bool removed = false;
    };

    void route(const PointerEvent& e);
    PointerState* pointer(int id, bool create);
    void orderCanvases();

    InputSystem* input_ = nullptr;
    Vector2 screenSize_{1280, 720};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> ordered_;
    UiLayoutPass layout_;
    bool layoutStale_ = true;
    uint64_t structureVersion_ = 0;
    bool scanned_ = false;
    std::vector<PointerEvent> pending_;
    std::array<PointerState, 10> pointers_;
    GuiPass gui_;
    std::vector<GuiEntry> guis_;
    std::vector<GuiEntry> guisAdded_;  // during the pass; joined after it
    int lastGuiId_ = 0;
    bool guisDirty_ = false;
    bool inGuiPass_ = false;
};

}  // namespace hunt
