// The hunting scene's sounds are made when they are needed: its first frame makes only the ambience
// it plays; the frame after hands the clips the rifles, animals and templates hold to the clip
// preparer; the other environment's ambience is never made.
#include <gtest/gtest.h>

#include <string>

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

bool made(Engine& engine, const char* clip) {
    AudioClipAsset* a = engine.assets().get<AudioClipAsset>(clip);
    EXPECT_TRUE(a) << clip;
    return a && a->ready();
}

TEST(HuntSceneSounds, TheFirstFrameMakesOnlyTheAmbienceItPlaysAndTheOtherEnvironmentsIsNeverMade) {
    Log::setQuiet(true);
    struct Case {
        const char* environment;
        const char* playing;  // ambience source and clip
        const char* playingClip;
        const char* otherClip;
    };
    const Case cases[] = {
        {"Forest", "Ambience/ForestSound", "ambience_forest", "ambience_snow"},
        {"Snow", "Ambience/SnowSound", "ambience_snow", "ambience_forest"},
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
        for (const char* clip : held) EXPECT_FALSE(made(engine, clip)) << clip << " was made for the first frame";

        engine.frame(1.f / 60);
        AudioSystem& audio = AudioSystem::of(engine);
        EXPECT_GT(audio.preparer().pending(), 0u);
        audio.preparer().finish();
        for (const char* clip : held) EXPECT_TRUE(made(engine, clip)) << clip << " was not prepared";
        for (int i = 0; i < 30; ++i) engine.frame(1.f / 60);
        EXPECT_FALSE(made(engine, c.otherClip)) << "the ambience of an environment not in play was made";
        EXPECT_TRUE(source->isPlaying());
    }
    KQ_Game_Handle::Forest = KQ_Game_Handle::Snow = false;
    Statics::global().reset();
    Log::setQuiet(false);
}

}  // namespace
}  // namespace hunt
