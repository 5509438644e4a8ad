#include <cmath>

#include "AudioSourceFixture.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Transform.h"
#include "engine/data/FileLoaders.h"

using namespace hunt;

namespace {

class AudioSceneLoopbackTest : public AudioSourceTest {
protected:
    AudioSceneLoopbackTest() : AudioSourceTest(AudioOutput::Loopback) {}

    // Strength of the 440 Hz tone on the left and the right channel over the next 0.2 s.
    std::pair<float, float> levels() {
        const auto mix = audio->device().render(size_t(audio->device().sampleRate() / 5));
        const auto rate = float(audio->device().sampleRate());
        return {test::toneLevel(mix, 2, 0, 440, rate), test::toneLevel(mix, 2, 1, 440, rate)};
    }
};

}  // namespace

TEST_F(AudioSceneLoopbackTest, ASceneSourceIsHeardFromWhereItsObjectIs) {
    ASSERT_EQ(audio->device().output(), AudioOutput::Loopback);
    addClip("tone", 440, 1.0f);
    load(HUNT_TEST_FIXTURES "/placed_tone.json");
    frames(1);
    auto [left, right] = levels();
    EXPECT_GT(right, 0.02f);
    EXPECT_GT(right, 2 * left);

    // The object moves to the listener's left; then the listener turns round to face it away.
    GameObject* bird = engine.find("Bird");
    bird->transform()->setPosition({-6, 0, 0});
    frames(1);
    std::tie(left, right) = levels();
    EXPECT_GT(left, 2 * right);
    engine.find("Camera")->transform()->setRotation(Quaternion::euler(0, 180, 0));
    frames(1);
    std::tie(left, right) = levels();
    EXPECT_GT(right, 2 * left);

    // The listener's volume is the master volume (the mixer fades to it over the first block).
    const float heard = left + right;
    engine.find("Camera")->getComponent<AudioListener>()->volume = 0;
    frames(1);
    levels();
    std::tie(left, right) = levels();
    EXPECT_LT(left + right, 0.01f * heard);
}

// Clips named in scene files come from the data folder's sounds/: a recipe, else a WAV file.
TEST(AudioClipLoader, FindsRecipesAndWavFilesAndRefusesOtherNames) {
    Log::setQuiet(true);
    test::ScratchDir dir("clip-loader");
    std::filesystem::create_directories(dir.path / "sounds");
    WavFile::write((dir.path / "sounds" / "beep.wav").string(), test::sineClip("x", 1000, 0.1f));
    std::filesystem::copy_file(HUNT_SOURCE_DIR "/assets/sounds/button_click.json",
                               dir.path / "sounds" / "button_click.json");

    Engine engine;
    AudioDeviceOptions null;
    null.output = AudioOutput::Null;
    AudioSystem::install(engine, null);
    engine.assets().setDataFolder(dir.path.string());

    struct Case {
        const char* name;
        bool found;
        double seconds;  // when found
    };
    const Case cases[] = {
        {"beep", true, 0.1},
        {"button_click", true, 0},  // a recipe: any length
        {"no_such_sound", false, 0},
        {"../sounds/beep", false, 0},
        {"sounds/beep", false, 0},
        {".hidden", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        AudioClipAsset* a = engine.assets().get<AudioClipAsset>(c.name, &error);
        EXPECT_EQ(a != nullptr, c.found) << c.name << ": " << error;
        if (!a) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(a->clip()) << c.name;
        EXPECT_EQ(a->clip()->name(), c.name);
        EXPECT_GT(a->clip()->peak(), 0.1f) << c.name;
        if (c.seconds > 0) {
            EXPECT_NEAR(a->lengthSeconds(), c.seconds, 1e-3) << c.name;
        }
    }
    // A scene naming a clip that is not there is refused.
    registerAudioTypes();
    installFileLoaders(engine);
    EXPECT_FALSE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/missing_clip.json"));
    Log::setQuiet(false);
}
