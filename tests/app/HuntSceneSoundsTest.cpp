// The hunting scene's sounds are made when they are needed: its first frame makes only the ambience
// it plays (the forest's recording is streamed, decoded a piece at a time as it plays); the frame
// after hands the clips the rifles, animals and templates hold to the clip preparer; the other
// environment's ambience is never made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/EngineSetup.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "game/hunt/KQ_Game_Handle.h"

namespace hunt {
namespace {

// Made whole, or streamed (nothing to make before a play reads it).
bool made(Engine& engine, const char* clip) {
    AudioClipAsset* a = engine.assets().get<AudioClipAsset>(clip);
    EXPECT_TRUE(a) << clip;
    return a && a->ready();
}

bool streamed(Engine& engine, const char* clip) {
    AudioClipAsset* a = engine.assets().get<AudioClipAsset>(clip);
    return a && a->ready() && a->clip() && a->clip()->streamed();
}

TEST(HuntSceneSounds, TheFirstFrameMakesOnlyTheAmbienceItPlaysAndTheOtherEnvironmentsIsNeverMade) {
    Log::setQuiet(true);
    struct Case {
        const char* environment;
        const char* playing;  // ambience source and clip
        const char* playingClip;
        const char* otherClip;
        bool playingStreamed;
    };
    const Case cases[] = {
        {"Forest", "Ambience/ForestSound", "ambience_forest", "ambience_snow", true},
        {"Snow", "Ambience/SnowSound", "ambience_snow", "ambience_forest", false},
    };
    // Held by the chosen rifle, the rifles not chosen, the casing template and the animals.
    const char* held[] = {"gunshot_light", "gunshot_sniper", "bolt_open", "reload_end", "casing_drop", "hit_flesh"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        Statics::global().reset();
        Engine engine;
        setUpEngine(engine, HUNT_SOURCE_DIR "/assets", {});
        KQ_Game_Handle::Forest = std::string(c.environment) == "Forest";
        KQ_Game_Handle::Snow = std::string(c.environment) == "Snow";
        ASSERT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
        engine.frame(1.f / 60);

        GameObject* ambience = engine.activeScene()->findByPath(c.playing);
        ASSERT_TRUE(ambience);
        AudioSource* source = ambience->getComponent<AudioSource>();
        ASSERT_TRUE(source && source->isPlaying());
        EXPECT_TRUE(made(engine, c.playingClip));
        EXPECT_EQ(streamed(engine, c.playingClip), c.playingStreamed);
        for (const char* clip : held) EXPECT_FALSE(made(engine, clip)) << clip << " was made for the first frame";

        engine.frame(1.f / 60);
        AudioSystem& audio = AudioSystem::of(engine);
        EXPECT_GT(audio.preparer().pending(), 0u);
        audio.preparer().finish();
        for (const char* clip : held) EXPECT_TRUE(made(engine, clip)) << clip << " was not prepared";
        for (int i = 0; i < 30; ++i) engine.frame(1.f / 60);
        EXPECT_TRUE(!made(engine, c.otherClip) || streamed(engine, c.otherClip))
            << "the ambience of an environment not in play was made";
        EXPECT_TRUE(source->isPlaying());
    }
    KQ_Game_Handle::Forest = KQ_Game_Handle::Snow = false;
    Statics::global().reset();
    Log::setQuiet(false);
}

// The mix a player hears of a forest hunt, written with --audio-out's WAV output, is the same to
// the byte whether its ambience recording is streamed or decoded whole before it plays.
TEST(HuntSceneSounds, AForestHuntSoundsTheSameWithItsAmbienceStreamed) {
    Log::setQuiet(true);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hunt_stream_mix_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto mix = [&](bool stream) {
        const std::filesystem::path wav = folder / (stream ? "streamed.wav" : "whole.wav");
        {
            Statics::global().reset();
            Engine engine;
            EngineServices services;
            services.audio.output = AudioOutput::WavFile;
            services.audio.wavPath = wav.string();
            if (!stream) services.audio.streamFromSeconds = 1e9;
            setUpEngine(engine, HUNT_SOURCE_DIR "/assets", std::move(services));
            KQ_Game_Handle::Forest = true;
            EXPECT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
            AudioClipAsset* ambience = engine.assets().get<AudioClipAsset>("ambience_forest");
            EXPECT_TRUE(ambience && ambience->clip() && ambience->clip()->streamed() == stream);
            for (int i = 0; i < 150; ++i) engine.frame(1.f / 60);
        }
        std::ifstream in(wav, std::ios::binary);
        return std::vector<char>{std::istreambuf_iterator<char>(in), {}};
    };
    const std::vector<char> streamed = mix(true), whole = mix(false);
    ASSERT_GT(whole.size(), 44u + 48000u * 2 * 4);
    int loudest = 0;
    for (size_t i = 44; i + 1 < whole.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(int16_t(uint16_t(uint8_t(whole[i])) | uint16_t(uint8_t(whole[i + 1])) << 8))));
    EXPECT_GT(loudest, 1000) << "the ambience is heard";
    EXPECT_TRUE(streamed == whole) << "the streamed ambience changed the mix";
    KQ_Game_Handle::Forest = false;
    Statics::global().reset();
    std::filesystem::remove_all(folder);
    Log::setQuiet(false);
}

}  // namespace
}  // namespace hunt
