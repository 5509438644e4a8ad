#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"

struct SDL_Window;
union SDL_Event;

namespace hunt {

class InputState;

// What the window went through, for the program to read after each frame.
struct WindowStatus {
    bool quitRequested = false;
    bool focused = true;
    bool minimized = false;  // minimised, or the app is in the background
    int width = 0;           // drawable size in pixels
    int height = 0;
    uint64_t resizes = 0;  // size changes seen so far
};

// The desktop's mouse, keyboard and touch screen for the touch-input kit, read from SDL's event
// queue once a frame (SDL is started by the window). Keys go by their place on the keyboard and
// the kit turns them into its buttons and axes (W/A/S/D and the arrows, Space, left Ctrl and Alt).
// Mouse movement becomes "Mouse X"/"Mouse Y" (relative mode while the kit's pointer is locked),
// the wheel "Mouse ScrollWheel", the buttons "mouse 0".."mouse 4". Real fingers become touches;
// SDL's mouse events made from touches, and touches made from the mouse, are dropped. Positions
// stay as SDL counts them, from the top-left corner with y down, scaled to drawable pixels
// (fingers from fractions of the screen); nothing is turned over. On a machine without a touch
// device the left button acts as finger 0 (the kit's mouseAsTouch), so the on-screen controls
// work.
//
// Window events: quit, focus (losing it releases everything held and unlocks the pointer),
// resize and minimise are kept in status(); onResize and onMinimized are called as they happen.
class SdlInputSource : public InputSource {
public:
    // `window` may be null: events only, with the screen size given by setScreenSize(). `state`
    // is the kit state whose pointer wishes the window follows and whose mouseAsTouch is set;
    // null: the running engine's input system.
    explicit SdlInputSource(SDL_Window* window = nullptr, InputState* state = nullptr);
    ~SdlInputSource() override;

    void poll(std::vector<InputEvent>& out) override;
    // One SDL event, as poll() handles each one it takes from the queue.
    void handle(const SDL_Event& event, std::vector<InputEvent>& out);

    const WindowStatus& status() const { return status_; }
    bool quitRequested() const { return status_.quitRequested; }
    void clearQuitRequest() { status_.quitRequested = false; }
    bool minimized() const { return status_.minimized; }
    bool focused() const { return status_.focused; }
    std::pair<int, int> windowSize() const { return {status_.width, status_.height}; }
    // The drawable size when there is no window (or to override it).
    void setScreenSize(int width, int height);

    std::function<void(int width, int height)> onResize;
    std::function<void(bool minimized)> onMinimized;

    // Sets the kit's mouseAsTouch from whether the machine has a touch device.
    bool autoMouseAsTouch = true;

private:
    InputState* state() const;
    void followPointerWishes();
    void readSize();
    void setMinimized(bool m);
    Vector2 mousePixels(float x, float y) const;
    int fingerSlot(int64_t sdlFinger, bool create);
    void releaseFinger(int64_t sdlFinger);

    SDL_Window* window_ = nullptr;
    InputState* state_ = nullptr;
    WindowStatus status_;
    float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window unit
    Vector2 lastMouse_;
    bool relativeMode_ = false;
    int cursorShown_ = -1;
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> the kit's finger id
};

}  // namespace hunt
