#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "AudioSourceFixture.h"
#include "engine/audio/ClipPreparer.h"
#include "engine/audio/DeferredClip.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

using namespace hunt;

namespace {

const std::string kSounds = std::string(HUNT_SOURCE_DIR) + "/assets/sounds/";

// The clip as it was made at load before: the whole recipe or recording at once.
AudioClip madeAtOnce(const std::string& name) {
    if (std::filesystem::exists(kSounds + name + ".json")) return SoundSynth::render(SoundRecipe::load(kSounds + name + ".json"));
    return OggFile::read(kSounds + name + ".ogg");
}

void expectSameClip(const AudioClip& made, const AudioClip& expected) {
    EXPECT_EQ(made.name(), expected.name());
    EXPECT_EQ(made.sampleRate(), expected.sampleRate());
    EXPECT_EQ(made.channels(), expected.channels());
    EXPECT_EQ(made.frames(), expected.frames());
    const std::vector<float> samples = test::samplesOf(made);
    ASSERT_EQ(samples.size(), expected.samples().size());
    EXPECT_EQ(std::memcmp(samples.data(), expected.samples().data(), samples.size() * sizeof(float)), 0)
        << made.name() << ": the samples differ";
}

class DeferredClipTest : public AudioSourceTest {
protected:
    DeferredClipTest() { engine.assets().setDataFolder(std::string(HUNT_SOURCE_DIR) + "/assets"); }
    AudioClipAsset* clipAsset(const std::string& name) {
        std::string error;
        AudioClipAsset* a = engine.assets().get<AudioClipAsset>(name, &error);
        EXPECT_TRUE(a) << error;
        return a;
    }
};

}  // namespace

// Loading a clip makes no samples; made later (by the preparer's thread or by the first play on the
// game's thread, before or while the preparer is at it), every clip has the very samples it had when
// it was made at load. A long recording is streamed: nothing to make, and its plays read those
// samples.
TEST_F(DeferredClipTest, ALazilyMadeClipHasTheSamplesOfOneMadeAtOnce) {
    const char* byPreparer[] = {"gunshot_light", "hit_flesh", "ambience_snow", "call_zebra"};
    const char* byPlay[] = {"bolt_open", "ambience_forest", "attack_lion"};
    std::vector<std::shared_ptr<DeferredClip>> queue;
    for (const char* name : byPreparer) {
        AudioClipAsset* a = clipAsset(name);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->ready()) << name << " was made at load";
        queue.push_back(a->deferred());
    }
    for (const char* name : byPlay) {
        AudioClipAsset* a = clipAsset(name);
        ASSERT_TRUE(a);
        const bool streamed = std::string(name) == "ambience_forest";
        EXPECT_EQ(a->ready(), streamed) << name;
        queue.push_back(a->deferred());  // handed over too: the game's thread asks first or meanwhile
    }
    audio->preparer().prepare(queue);

    // A one-shot of a clip not made yet is made on the spot and sounds.
    addClip("tone", 440, 1.0f);
    load(HUNT_TEST_FIXTURES "/placed_tone.json");
    AudioSource* s = engine.find("Bird")->getComponent<AudioSource>();
    ASSERT_TRUE(s);
    for (const char* name : byPlay) {
        AudioClipAsset* a = clipAsset(name);
        s->playOneShot(a);
        EXPECT_TRUE(a->ready()) << name;
        EXPECT_TRUE(s->isSounding()) << name;
        expectSameClip(*a->clip(), madeAtOnce(name));
    }
    audio->preparer().finish();
    EXPECT_EQ(audio->preparer().pending(), 0u);
    for (const char* name : byPreparer) {
        AudioClipAsset* a = clipAsset(name);
        EXPECT_TRUE(a->ready()) << name;
        expectSameClip(*a->clip(), madeAtOnce(name));
    }
}

// However the game's thread and the preparer meet on one clip, it is made once.
TEST(ClipPreparer, EachClipIsMadeOnceWhoeverAsksFirst) {
    std::atomic<int> makings{0};
    std::vector<std::shared_ptr<DeferredClip>> clips;
    for (int i = 0; i < 40; ++i)
        clips.push_back(std::make_shared<DeferredClip>("c" + std::to_string(i), [&makings, i] {
            ++makings;
            return test::sineClip("x", 100.0f + float(i), 0.05f);
        }));
    {
        ClipPreparer preparer;
        preparer.prepare(clips);
        // The game's thread asks from the far end while the preparer works from the near one.
        for (auto it = clips.rbegin(); it != clips.rend(); ++it) {
            auto c = (*it)->get();
            ASSERT_TRUE(c);
            EXPECT_EQ(c->name(), (*it)->name());
            EXPECT_EQ(c->frames(), 2400u);
        }
        preparer.finish();
        EXPECT_EQ(preparer.pending(), 0u);
        preparer.prepare(clips);  // all made: nothing is queued
        EXPECT_EQ(preparer.pending(), 0u);
    }
    EXPECT_EQ(makings.load(), 40);

    // A preparer dropped with clips still queued finishes the one under way and leaves the rest to
    // whoever asks.
    std::vector<std::shared_ptr<DeferredClip>> slow;
    for (int i = 0; i < 8; ++i)
        slow.push_back(std::make_shared<DeferredClip>("s" + std::to_string(i), [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return test::sineClip("x", 200, 0.05f);
        }));
    {
        ClipPreparer preparer;
        preparer.prepare(slow);
    }
    for (auto& c : slow) EXPECT_TRUE(c->get());
}

// A recording is refused at load when its headers are wrong, as before; one whose headers are
// right but whose sound turns out missing loads, and its making logs the fault and leaves it
// silent.
TEST_F(DeferredClipTest, ARecordingWithoutSoundIsLoggedWhenMadeAndStaysSilent) {
    test::ScratchDir dir("deferred");
    std::filesystem::create_directories(dir.path / "sounds");
    std::ifstream in(kSounds + "call_zebra.ogg", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // The header pages carry granule position 0; cut before the first page of sound.
    size_t cut = 0;
    for (size_t at = 0; at + 14 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) continue;
        int64_t granule = 0;
        std::memcpy(&granule, &bytes[at + 6], 8);
        if (granule > 0) {
            cut = at;
            break;
        }
    }
    ASSERT_GT(cut, 0u);
    std::ofstream(dir.file("sounds/headers_only.ogg"), std::ios::binary).write(bytes.data(), std::streamsize(cut));
    std::ofstream(dir.file("sounds/not_ogg.ogg"), std::ios::binary) << "plain text, not a recording";
    engine.assets().setDataFolder(dir.path.string());

    std::string error;
    EXPECT_FALSE(engine.assets().get<AudioClipAsset>("not_ogg", &error));
    EXPECT_NE(error.find("not an Ogg Vorbis file"), std::string::npos) << error;

    AudioClipAsset* a = engine.assets().get<AudioClipAsset>("headers_only", &error);
    ASSERT_TRUE(a) << error;
    Log::takeRecent();
    EXPECT_EQ(a->clip(), nullptr);
    EXPECT_TRUE(a->ready());
    bool logged = false;
    for (const std::string& line : Log::takeRecent())
        logged = logged || (line.find("headers_only") != std::string::npos && line.find("silent") != std::string::npos);
    EXPECT_TRUE(logged);
    EXPECT_EQ(a->lengthSeconds(), 0.0);
}
