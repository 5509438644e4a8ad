#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SoundLibrary.h"

using namespace hunt;

// Every sound the game asks for is shipped, parses, is heard and does not clip.
TEST(ShippedSounds, EveryRecipeLoadsAndIsAudibleAndUnclipped) {
    SoundLibrary library;
    const auto errors = library.loadFolder(std::string(HUNT_SOURCE_DIR) + "/assets/sounds");
    EXPECT_TRUE(errors.empty()) << errors.front();

    const char* expected[] = {
        "gunshot_light", "gunshot_medium", "gunshot_heavy", "gunshot_sniper", "bolt_open", "bolt_close",
        "reload_start", "reload_end", "casing_drop", "hit_flesh", "hit_rock", "body_fall", "button_click",
        "call_stag", "call_deer", "call_bear", "call_lion", "call_wolf", "call_hippo", "call_rhino", "call_zebra",
        "bark", "bite", "ambience_rain", "ambience_wind", "ambience_snow", "ambience_forest", "heartbeat",
        "sting_success", "sting_failure"};
    for (const char* name : expected) EXPECT_TRUE(library.contains(name)) << name;

    for (const std::string& name : library.names()) {
        auto clip = library.clip(name);
        ASSERT_TRUE(clip) << name;
        const bool ambience = name.rfind("ambience_", 0) == 0;
        EXPECT_GT(clip->rms(), 0.02f) << name;
        EXPECT_LT(clip->peak(), 0.999f) << name << " clips";
        EXPECT_GT(clip->peak(), 0.2f) << name;
        EXPECT_LE(clip->lengthSeconds(), ambience ? 10.0 : 3.0) << name;
        for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s)) << name;
        // Asking again gives the cached clip, not a new one.
        EXPECT_EQ(library.clip(name), clip);
    }
    EXPECT_EQ(library.clip("no_such_sound"), nullptr);
}
