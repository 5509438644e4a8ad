/*
 * Drains SDL's event queue once per poll and translates it into the kit's input events, while
 * window changes go into status_ and the callbacks. Before draining, it applies the pointer lock
 * and visibility that the input state asks for. The window and drawable sizes give the scale for
 * mouse positions, and the finger list gives each SDL finger a small id from landing to lifting.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlKeyMap.h"

namespace hunt {

SdlInputSource::SdlInputSource(SDL_Window* window, InputState* state)
    : window_(window), state_(state) {
    readSize();
    // Without a window the focus keeps its default of true.
    if (window_) status_.focused = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

SdlInputSource::~SdlInputSource() {
    // Relative mode is global to SDL, so it is switched off only if this object left it on.
    if (window_ && relativeMode_) SDL_SetRelativeMouseMode(SDL_FALSE);
}

InputState* SdlInputSource::state() const {
    // A state given to the constructor wins; otherwise the engine is looked up on every call, so
    // it need not exist yet when this object is built.
    if (state_) return state_;
    InputSystem* s = InputSystem::current();
    return s ? &s->state() : nullptr;
}

void SdlInputSource::setScreenSize(int width, int height) {
    status_.width = std::max(1, width);
    status_.height = std::max(1, height);
    // Mouse coordinates are then taken as pixels already. With a window, the next size change
    // reads the real size and scale again.
    scaleX_ = scaleY_ = 1;
}

void SdlInputSource::readSize() {
    if (!window_) {
        if (status_.width <= 0) setScreenSize(1280, 720);
        return;
    }
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // Falls back to the window size when SDL reports no drawable. An 800 unit wide window with a
    // 1600 pixel drawable gives scaleX_ 2, so a mouse x of 100 becomes 200.
    if (pw <= 0 || ph <= 0) pw = w, ph = h;
    status_.width = std::max(1, pw);
    status_.height = std::max(1, ph);
    scaleX_ = w > 0 ? float(pw) / float(w) : 1.f;
    scaleY_ = h > 0 ? float(ph) / float(h) : 1.f;
}

void SdlInputSource::setMinimized(bool m) {
    // Several SDL events can report the same change, so onMinimized is called only when the value
    // flips.
    if (status_.minimized == m) return;
    status_.minimized = m;
    if (onMinimized) onMinimized(m);
}

Vector2 SdlInputSource::mousePixels(float x, float y) const {
    return {x * scaleX_, y * scaleY_};
}

int SdlInputSource::fingerSlot(int64_t sdlFinger, bool create) {
    // A finger already known keeps its slot, even if create is true. With slots 0 and 2 held, a
    // new finger gets 1.
    for (const auto& [id, slot] : fingers_)
        if (id == sdlFinger) return slot;
    if (!create) return -1;
    int slot = 0;  // the lowest id no finger holds, as a phone numbers them
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == slot; }))
        ++slot;
    fingers_.push_back({sdlFinger, slot});
    return slot;
}

void SdlInputSource::releaseFinger(int64_t sdlFinger) {
    std::erase_if(fingers_, [&](const auto& f) { return f.first == sdlFinger; });
}

void SdlInputSource::followPointerWishes() {
    InputState* s = state();
    if (!s) return;
    if (autoMouseAsTouch) s->mouseAsTouch = SDL_GetNumTouchDevices() == 0;
    // Only ever set here, not cleared, unlike mouseAsTouch, which is worked out again on each
    // poll.
    if (SDL_GetNumTouchDevices() > 0) s->touchScreen = true;
    if (!window_) return;
    // The lock wish stays in the state while the window is out of focus, so the lock comes back by
    // itself on the poll after the one that reads the focus gain.
    const bool locked = s->cursorLocked() && status_.focused;
    if (locked != relativeMode_) {
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
        relativeMode_ = locked;
    }
    // A locked pointer is hidden whatever the visibility wish says. cursorShown_ starts at -1,
    // which matches neither value, so the first poll with a window always sets the cursor.
    const int shown = s->cursorVisible() && !locked ? SDL_ENABLE : SDL_DISABLE;
    if (shown != cursorShown_) {
        SDL_ShowCursor(shown);
        cursorShown_ = shown;
    }
}

void SdlInputSource::poll(std::vector<InputEvent>& out) {
    followPointerWishes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, out);
}

void SdlInputSource::handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            status_.quitRequested = true;
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            setMinimized(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            setMinimized(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    status_.quitRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Compared with the stored focus, so a repeated window event queues nothing.
                    if (!status_.focused) out.push_back(InputEvent::focus(true));
                    status_.focused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (status_.focused) out.push_back(InputEvent::focus(false));
                    status_.focused = false;
                    fingers_.clear();  // the kit cancels every touch
                    // Frees the pointer at once instead of waiting for the next poll to notice the
                    // lost focus.
                    if (window_ && relativeMode_) {
                        SDL_SetRelativeMouseMode(SDL_FALSE);
                        relativeMode_ = false;
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (window_) {
                        readSize();
                    } else {
                        setScreenSize(e.window.data1, e.window.data2);
                    }
                    // Size and count are updated before the callback, so onResize can already read
                    // the new status.
                    ++status_.resizes;
                    if (onResize) onResize(status_.width, status_.height);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    setMinimized(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    setMinimized(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped: a held key gives one press and one release.
            if (e.key.repeat) break;
            const int code = SdlKeyMap::keyCode(e.key.keysym.scancode);
            if (code >= 0) out.push_back(InputEvent::key(code, e.type == SDL_KEYDOWN));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = mousePixels(float(e.motion.x), float(e.motion.y));
            const Vector2 d{float(e.motion.xrel) * scaleX_, float(e.motion.yrel) * scaleY_};
            out.push_back(InputEvent::mouseMotion(p, d));
            lastMouse_ = p;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int code = SdlKeyMap::mouseButtonCode(e.button.button);
            if (code < 0) break;
            const Vector2 p = mousePixels(float(e.button.x), float(e.button.y));
            // The press lands where the button went down, even with no motion event before it.
            if (!(p == lastMouse_)) {
                // The zero delta moves the position without counting as mouse travel.
                out.push_back(InputEvent::mouseMotion(p, Vector2::zero()));
                lastMouse_ = p;
            }
            out.push_back(InputEvent::key(code, e.type == SDL_MOUSEBUTTONDOWN));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float notches = e.wheel.preciseY;
            // The whole-notch count is the fallback when the precise value is zero.
            if (notches == 0) notches = float(e.wheel.y);
            // Flipped scrolling reports the opposite sign; negating it gives one direction on
            // every setup.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) out.push_back(InputEvent::wheel(notches));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const bool down = e.type == SDL_FINGERDOWN;
            // Only a landing finger may claim a slot; motion and lifting just look theirs up.
            const int slot = fingerSlot(e.tfinger.fingerId, down);
            if (slot < 0) break;  // a finger we never saw land (it was down before the focus)
            // SDL gives finger positions as fractions: x 0.25 on a 1600 pixel wide screen is 400.
            const Vector2 p{e.tfinger.x * float(status_.width),
                            e.tfinger.y * float(status_.height)};
            const TouchPhase phase = down                         ? TouchPhase::Began
                                     : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
            out.push_back(InputEvent::touch(slot, p, phase));
            // Freed only after the Ended event has used the slot. If fingers 0 and 1 are down and
            // 0 lifts, the next to land becomes 0 while the other stays 1.
            if (e.type == SDL_FINGERUP) releaseFinger(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

}  // namespace hunt
