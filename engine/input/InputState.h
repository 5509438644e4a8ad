#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/AxisSmoother.h"
#include "engine/input/InputEvent.h"
#include "engine/input/PointerListener.h"
#include "engine/input/TouchList.h"
#include "engine/input/VirtualControls.h"

namespace hunt {

// The input of one frame: keys, virtual buttons and axes, touches, the mouse and the pointer
// flags. A frame is beginFrame(), then apply() for each raw event in order, then endFrame(dt).
// Names that the kit does not know read as released / zero, with one warning per name.
//
// Positions are screen pixels from the top-left corner, y down, as the window reports them and
// the interface counts them; "Mouse Y" is positive for movement up the screen.
//
// The interface goes first: when the left mouse button, a finger or a scripted press goes down,
// takesPointer (set by the input system from its listeners) decides whether the interface takes
// it. A taken mouse press is not the key "mouse 0" (so not "Fire1") and its drag is not
// "Mouse X"/"Mouse Y"; a taken finger is flagged takenByInterface, left out of touchCount() and
// getTouch(), and does not move the mouse. What the game reads is what the interface left.
class InputState {
public:
    InputState();

    // Settings.
    float mouseSensitivity = 0.1f;  // "Mouse X"/"Mouse Y" per pixel of movement
    float wheelSensitivity = 0.1f;  // "Mouse ScrollWheel" per notch
    // The first real finger on the screen also moves the mouse (as a phone reports "Mouse X"
    // for a drag), without pressing its buttons.
    bool mouseFollowsTouch = true;
    // The left mouse button acts as finger 0, for machines without a touch screen.
    bool mouseAsTouch = false;
    // The device has a touch screen (the window back end finds one, or the game was started for
    // touch): the game shows its on-screen controls.
    bool touchScreen = false;
    // Asked when a pointer goes down at a position: true when the interface takes it. Unset:
    // nothing is taken.
    std::function<bool(Vector2)> takesPointer;

    void beginFrame();
    // Pointer events the event causes are added to pointerActions().
    void apply(const InputEvent& event);
    void endFrame(float realDeltaTime);
    // Pointer events of this frame so far, in order.
    const std::vector<PointerAction>& pointerActions() const { return pointer_; }

    // Axes: smoothed (getAxis) and the keys' or devices' value as it is (getAxisRaw).
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    float axis(VirtualAxis a) const { return axes_[index(a)]; }
    float axisRaw(VirtualAxis a) const { return axesRaw_[index(a)]; }

    // Buttons: held, pressed on this frame, released on this frame.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    bool button(VirtualButton b) const { return buttons_[index(b)].held; }
    bool buttonDown(VirtualButton b) const { return buttons_[index(b)].pressed; }
    bool buttonUp(VirtualButton b) const { return buttons_[index(b)].released; }

    // Keys by name ("w", "left shift", "mouse 0"): held, went down, went up on this frame.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool key(int code) const { return keyFlag(code, kHeld); }
    bool keyDown(int code) const { return keyFlag(code, kDown); }
    bool keyUp(int code) const { return keyFlag(code, kUp); }
    bool anyKey() const;
    bool anyKeyDown() const;

    // Mouse buttons 0 (left), 1 (right), 2 (middle): the keys "mouse 0".. "mouse 2".
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    // This frame's movement the game reads: none while the interface has the mouse's press.
    Vector2 mouseDelta() const { return mouseDelta_; }
    // The left button went down on the interface and is not up yet.
    bool mouseTakenByInterface() const { return mouseTaken_; }

    // The touches the game reads: every finger but those the interface took.
    int touchCount() const;
    // An empty Began touch at the origin when i is out of range.
    const Touch& getTouch(int i) const;
    // Every finger, taken ones included.
    const TouchList& touches() const { return touches_; }

    // The pointer: game code asks, the window back end follows. A locked pointer stays locked
    // while the window lacks the focus but reads as unlocked until the focus returns.
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool v) { cursorVisible_ = v; }
    bool cursorLocked() const { return cursorLockWanted_ && focused_; }
    bool cursorLockWanted() const { return cursorLockWanted_; }
    void setCursorLocked(bool v) { cursorLockWanted_ = v; }
    bool focused() const { return focused_; }

    // Lets go of every key, button, axis held by a script, and finger (as losing the focus does).
    void releaseAll();

private:
    enum KeyBits : uint8_t { kHeld = 1, kDown = 2, kUp = 4 };
    struct ButtonState {
        bool scripted = false;  // held by a source directly
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    template <class E>
    static size_t index(E e) {
        return static_cast<size_t>(e);
    }

    bool keyFlag(int code, uint8_t bit) const;
    int keyCode(std::string_view name) const;
    const ButtonState* buttonNamed(std::string_view name) const;
    void warnUnknown(std::string_view what, std::string_view name) const;
    void setKey(int code, bool down);
    void updateButtons();
    void mouseButtonChanged(bool down);
    bool leftButtonTaken(const InputEvent& e);
    bool taken(Vector2 position) const { return takesPointer && takesPointer(position); }

    std::vector<uint8_t> keys_;
    // Per key: a bit for each button it drives; its direction on Horizontal and Vertical.
    std::vector<uint8_t> keyButtons_;
    std::vector<std::array<int8_t, 2>> keyAxes_;
    int mouse0_ = -1;

    std::array<ButtonState, kVirtualButtonCount> buttons_{};
    std::array<float, kVirtualAxisCount> axes_{};
    std::array<float, kVirtualAxisCount> axesRaw_{};
    std::array<float, kVirtualAxisCount> axisOverride_{};
    std::array<bool, kVirtualAxisCount> axisOverridden_{};
    std::array<AxisSmoother, 2> smoothers_{};  // Horizontal, Vertical

    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    float wheel_ = 0;
    TouchList touches_;
    std::vector<PointerAction> pointer_;

    bool cursorVisible_ = true;
    bool cursorLockWanted_ = false;
    bool focused_ = true;
    bool releasing_ = false;
    bool mouseTaken_ = false;     // the left button's press belongs to the interface
    bool scriptedTaken_ = false;  // the scripted press too
    mutable std::vector<std::string> warned_;
};

}  // namespace hunt
