#pragma once
// The shooting range: a player rig with one rifle at the default tuning (bolt action, 30 in the
// magazine, one chambered, 0.2 s between shots, 0.8 s of cooldown) and the real rifle clips, on
// flat ground, with the hunt under way.
#include "engine/anim/Animation.h"
#include "engine/input/InputSystem.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/state/GlobalScripts.h"
#include "game/support/GameFixture.h"

class RifleFixture : public GameFixture {
protected:
    void load(const char* file = HUNT_TEST_FIXTURES "/range.json") {
        ASSERT_TRUE(engine.scenes().loadNow(file));
        GlobalScripts::GameStarted = true;
        frames(30, dt);  // past the first FireRate of the game clock
        gun = engine.find("Player/Head/Rifle")->getComponent<Gun>();
        look = engine.find("Player")->getComponent<FPSController>();
        handle = engine.find("Player/Head/Rifle")->getComponent<GunHanddle>();
    }
    hunt::ScriptedInput& input() { return engine.system<hunt::InputSystem>()->scripted(); }
    hunt::AnimationState* clip(const char* name) {
        return gun->getComponent<hunt::Animation>()->state(std::string("rifle/") + name);
    }
    void step(int n = 1) { frames(n, dt); }
    // Frames until `done` holds, at most `limit`; the number run.
    template <class F>
    int until(F done, int limit = 2000) {
        int n = 0;
        while (!done() && n < limit) {
            step();
            ++n;
        }
        return n;
    }

    float dt = 0.01f;
    Gun* gun = nullptr;
    FPSController* look = nullptr;
    GunHanddle* handle = nullptr;
};
