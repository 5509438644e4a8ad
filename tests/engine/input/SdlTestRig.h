#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FileLoaders.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"

// SDL events made by hand and read back through the SDL input source, with no video.
namespace sdltest {

using namespace hunt;

// SDL's event queue with no video: events are pushed by hand and read back by the source.
class SdlEvents {
public:
    SdlEvents() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ok_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~SdlEvents() {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (ok_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

inline SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}
inline SDL_Event motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    return e;
}
inline SDL_Event button(Uint8 b, bool down, int x = 10, int y = 10, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = b;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x, e.button.y = y;
    return e;
}
inline SDL_Event wheel(float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = int(y);
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
inline SDL_Event window(Uint8 event, int d1 = 0, int d2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = d1, e.window.data2 = d2;
    return e;
}

// A headless engine whose input system reads SDL through the source, on a 1280×720 screen.
struct SdlRig {
    SdlRig() {
        Log::setQuiet(true);
        input = static_cast<InputSystem*>(engine.addSystem(std::make_unique<InputSystem>()));
        auto src = std::make_unique<SdlInputSource>();
        src->setScreenSize(1280, 720);
        source = static_cast<SdlInputSource*>(input->addSource(std::move(src)));
        installFileLoaders(engine);
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    }
    ~SdlRig() { Log::setQuiet(false); }
    // Pushes the events and runs one frame of 0.1 s that reads them.
    void frame(const std::vector<SDL_Event>& events = {}) {
        for (SDL_Event e : events) EXPECT_EQ(SDL_PushEvent(&e), 1);
        engine.frame(0.1f);
    }
    const InputState& state() const { return input->state(); }

    Engine engine;
    InputSystem* input = nullptr;
    SdlInputSource* source = nullptr;
};

}  // namespace sdltest
