/*
 * Renders the recipes and decodes the recordings in the game's own sound folder, then measures
 * level, length and finiteness, so an asset that went silent, too loud or too long fails here. The
 * two kinds have different limits. A last test damages a shipped recording in memory and expects
 * the parser to refuse it by name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioError.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/SoundLibrary.h"

using namespace hunt;

// Every sound the game asks for is shipped, parses, is heard and does not clip.
TEST(ShippedSounds, EveryRecipeLoadsAndIsAudibleAndUnclipped) {
    SoundLibrary library;
    const auto errors = library.loadFolder(std::string(HUNT_SOURCE_DIR) + "/assets/sounds");
    // The message is evaluated only when the check fails, so front() is never reached on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Listed by hand because the loop below walks only what the library found: a recipe that went
    // missing would not be noticed there.
    const char* expected[] = {
        "gunshot_light", "gunshot_medium", "gunshot_heavy", "gunshot_sniper", "bolt_open", "bolt_close",
        "reload_start", "reload_end", "casing_drop", "hit_flesh", "hit_rock", "body_fall", "button_click",
        "call_stag", "call_deer", "call_bear", "call_wolf", "call_hippo", "call_rhino",
        "bark", "bite", "ambience_rain", "ambience_wind", "ambience_snow", "heartbeat",
        "sting_success", "sting_failure"};
    for (const char* name : expected) EXPECT_TRUE(library.contains(name)) << name;

    for (const std::string& name : library.names()) {
        auto clip = library.clip(name);
        ASSERT_TRUE(clip) << name;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        const bool ambience = name.rfind("ambience_", 0) == 0;
        EXPECT_GT(clip->rms(), 0.02f) << name;
        EXPECT_LT(clip->peak(), 0.999f) << name << " clips";
        EXPECT_GT(clip->peak(), 0.2f) << name;
        EXPECT_LE(clip->lengthSeconds(), ambience ? 10.0 : 3.0) << name;
        for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s)) << name;
        // Asking again gives the cached clip, not a new one.
        EXPECT_EQ(library.clip(name), clip);
    }
    // An unknown name gives null, not an exception.
    EXPECT_EQ(library.clip("no_such_sound"), nullptr);
}

// The recordings that take the place of recipes (calls, ambience) decode, are heard and do not clip.
TEST(ShippedSounds, EveryRecordingDecodesAndIsAudible) {
    const std::string folder = std::string(HUNT_SOURCE_DIR) + "/assets/sounds/";
    for (const char* name : {"call_lion", "call_zebra", "attack_lion", "ambience_forest", "ambience_river",
                             "step_snow"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(std::filesystem::exists(folder + name + ".json")) << "a recipe and a recording";
        const AudioClip clip = OggFile::read(folder + name + ".ogg");
        EXPECT_EQ(clip.name(), name);
        EXPECT_GE(clip.sampleRate(), 22050);
        EXPECT_GT(clip.rms(), 0.005f);
        // A recording may touch full scale, while a rendered recipe must stay under 0.999.
        EXPECT_LE(clip.peak(), 1.0f);
        const bool ambience = std::string(name).rfind("ambience_", 0) == 0;
        // The limit runs the other way from the recipes': a recorded ambience must last more than
        // 10 s, a rendered one at most 10 s.
        EXPECT_GT(clip.lengthSeconds(), ambience ? 10.0 : 0.1);  // long enough to loop unnoticed
        for (float s : clip.samples()) ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(OggFile, DamagedRecordingsAreRefusedNamingTheSource) {
    std::ifstream in(std::string(HUNT_SOURCE_DIR) + "/assets/sounds/call_lion.ogg", std::ios::binary);
    const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), {}};
    // A file that failed to open reads as empty and stops here; the size also keeps the 40-byte
    // cut and the write to the first byte below in range.
    ASSERT_GT(good.size(), 1000u);
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    // No bytes at all, a recording cut off after 40 bytes, one with its first byte changed, and a
    // long run of one repeated byte.
    const std::vector<std::vector<uint8_t>> bad = {{}, {good.begin(), good.begin() + 40}, magic,
                                                   std::vector<uint8_t>(5000, 0x4f)};
    for (const auto& bytes : bad) {
        try {
            OggFile::parse(bytes, "bad.ogg");
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const AudioError& e) {
            // parse() sees only bytes, so the name handed to it is the one way a message can tell
            // which recording was bad.
            EXPECT_EQ(std::string(e.what()).rfind("bad.ogg: ", 0), 0u) << e.what();
        }
    }
}
