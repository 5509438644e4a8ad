/*
 * Follows a recipe from JSON text to samples. Parsing is tested by the messages it gives for bad
 * input, the library by a folder that mixes good and bad files, and the synth by measuring what it
 * renders: pitch by zero crossings, level by rms and peak, and loops by the step across the join.
 * The sound tests parse first and then render, so a fault in the parser can show up in them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioError.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

using namespace hunt;

namespace {

// A single layer with just a source and a length, both of which the parser insists on. The library
// test and the pitch test share it.
const char* kTone = R"({"layers": [{"source": {"type": "tone", "freq": 440}, "length": 0.5}]})";

// Zero crossings upward per second over a stretch of the clip.
float measuredFrequency(const AudioClip& c, float from, float to) {
    // Samples are indexed straight from seconds, which fits one channel only, and the caller must
    // keep the stretch inside the clip because nothing here checks the end.
    const auto& s = c.samples();
    const size_t a = size_t(from * float(c.sampleRate())), b = size_t(to * float(c.sampleRate()));
    int ups = 0;
    // A rise counts once per cycle, even when a sample lands exactly on zero. A 440 Hz tone over
    // 0.4 s gives about 176 rises, and 176 / 0.4 = 440. The count is whole, so a 0.1 s stretch can
    // only tell pitches apart in steps of 10 Hz.
    for (size_t i = a + 1; i < b; ++i) ups += s[i - 1] < 0 && s[i] >= 0;
    return float(ups) / (to - from);
}

}  // namespace

TEST(SoundRecipe, ParseErrorsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        // The path from the top of the recipe, with indexes from 0, or "recipe" when the document
        // as a whole is refused.
        const char* field;
        // A fragment to look for, not the whole message.
        const char* message;
    };
    // Some rows turn on sums. An attack and decay of 0.1 s each need 0.2 s, but the layer has 0.1
    // s. Three repeats 29 s apart start the last at 58 s and end it at 87 s, over the 60 s limit.
    // The gain of 1e400 does not fit a double, so it is refused as bad JSON before any field is
    // looked at, and the error names the recipe, not the gain.
    const Case cases[] = {
        {"{", "recipe", "not valid JSON"},
        {"[]", "recipe", "must be an object"},
        {R"({"gain": 1e400, "layers": []})", "recipe", "not valid JSON"},
        {"{}", "layers", "is required"},
        {R"({"layers": []})", "layers", "1 to 16 layers"},
        {R"({"layers": [{"source": {"type": "tone", "freq": 440}, "length": 1}], "volume": 1})", "volume", "unknown field"},
        {R"({"layers": [{"length": 1}]})", "layers[0].source", "is required"},
        {R"({"layers": [{"source": {"type": "tone", "freq": 440}}]})", "layers[0].length", "is required"},
        {R"({"layers": [{"source": {"type": "drum"}, "length": 1}]})", "layers[0].source.type", "unknown value 'drum'"},
        {R"({"layers": [{"source": {"type": "tone", "wave": "pulse", "freq": 1}, "length": 1}]})", "layers[0].source.wave", "expected one of sine, saw, square, triangle"},
        {R"({"layers": [{"source": {"type": "tone"}, "length": 1}]})", "layers[0].source.freq", "is required"},
        {R"({"layers": [{"source": {"type": "tone", "freq": -5}, "length": 1}]})", "layers[0].source.freq", "between 1 and 24000"},
        {R"({"layers": [{"source": {"type": "tone", "freq": "high"}, "length": 1}]})", "layers[0].source.freq", "must be a number"},
        {R"({"layers": [{"source": {"type": "tone", "freq": [[0, 100], [0, 200]]}, "length": 1}]})", "layers[0].source.freq[1]", "times must rise"},
        {R"({"layers": [{"source": {"type": "tone", "freq": [[0, 100, 3]]}, "length": 1}]})", "layers[0].source.freq[0]", "[seconds, Hz] pair"},
        {R"({"layers": [{"source": {"type": "tone", "wave": "saw", "freq": 9, "harmonics": [1]}, "length": 1}]})", "layers[0].source.harmonics", "only sine"},
        {R"({"layers": [{"source": {"type": "noise", "color": "green"}, "length": 1}]})", "layers[0].source.color", "unknown value 'green'"},
        {R"({"layers": [{"source": {"type": "noise", "freq": 3}, "length": 1}]})", "layers[0].source.freq", "unknown field"},
        {R"({"layers": [{"source": {"type": "dust"}, "length": 1}]})", "layers[0].source.density", "is required"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1, "envelope": {"type": "adsr", "sustain": 2}}]})", "layers[0].envelope.sustain", "between 0 and 1"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 0.1, "envelope": {"type": "adsr", "attack": 0.1, "decay": 0.1}}]})", "layers[0].envelope", "longer than the layer"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1, "envelope": {"type": "exp"}}]})", "layers[0].envelope.decay", "is required"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1, "filters": [{"type": "notch", "freq": 100}]}]})", "layers[0].filters[0].type", "unknown value 'notch'"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1, "filters": [{"freq": 100}]}]})", "layers[0].filters[0].type", "is required"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1, "filters": [{"type": "lowpass", "freq": 100, "q": 0}]}]})", "layers[0].filters[0].q", "between"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1, "distortion": {}}]})", "layers[0].distortion.drive", "is required"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1, "start": -1}]})", "layers[0].start", "between 0"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1}], "repeat": {"count": 2.5, "interval": 1}})", "repeat.count", "whole number"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1}], "repeat": {"count": 0, "interval": 1}})", "repeat.count", "between 1 and 32"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1}], "repeat": {"count": 2, "interval": 0.1, "jitter": 0.5}})", "repeat.jitter", "more than the interval"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 1}], "loop": {"length": 2}})", "loop.length", "layers end before"},
        {R"({"layers": [{"source": {"type": "noise"}, "length": 29}], "repeat": {"count": 3, "interval": 29}})", "layers", "longer than 60 s"},
    };
    for (const Case& c : cases) {
        try {
            SoundRecipe::parse(c.json, "deer.json");
            // Only AudioError is caught: an exception of another type leaves the loop and fails
            // the test.
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const AudioError& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("deer.json: ", 0), 0u) << m;
            // The colons on both sides pin the whole path, as in "deer.json: layers[0].length:
            // ...". Without the closing one, an expected "layers" would also match an error about
            // "layers[0].source".
            EXPECT_NE(m.find(std::string(": ") + c.field + ":"), std::string::npos) << c.json << "\n  " << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << c.json << "\n  " << m;
        }
    }
}

TEST(SoundLibrary, OneBadRecipeCostsOnlyItsOwnSound) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    // Clearing it first removes what an earlier run with the same id may have left behind.
    const fs::path dir = fs::temp_directory_path() / ("hunt-sounds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the folder is loaded. By name, the bad files stand on both sides of the good one.
    std::ofstream(dir / "a_bad.json") << R"({"gain": 1e400, "layers": []})";
    std::ofstream(dir / "b_good.json") << kTone;
    std::ofstream(dir / "c_bad.json") << "{";
    SoundLibrary library;
    const std::vector<std::string> errors = library.loadFolder(dir.string());
    ASSERT_EQ(errors.size(), 2u);
    // This needs the errors in order of file name, which a directory listing alone does not
    // promise.
    EXPECT_NE(errors[0].find("a_bad.json"), std::string::npos) << errors[0];
    EXPECT_TRUE(library.contains("b_good"));
    EXPECT_TRUE(library.clip("b_good"));
    fs::remove_all(dir);
}

TEST(SoundSynth, TonesPlayAtTheirPitchAndGlide) {
    const SoundRecipe steady = SoundRecipe::parse(kTone, "a");
    const AudioClip a = SoundSynth::render(steady);
    EXPECT_EQ(a.sampleRate(), 44100);
    EXPECT_EQ(a.channels(), 1);
    EXPECT_NEAR(a.lengthSeconds(), 0.5, 1e-3);
    // The stretch leaves out 50 ms at each end, so the start and stop of the tone do not disturb
    // the count.
    EXPECT_NEAR(measuredFrequency(a, 0.05f, 0.45f), 440, 5);

    // An octave glide upward: the second half is clearly higher than the first.
    const AudioClip g = SoundSynth::render(SoundRecipe::parse(
        R"({"layers": [{"source": {"type": "tone", "wave": "triangle", "freq": [[0, 200], [1, 400]]}, "length": 1}]})", "g"));
    // The reading is the average over the stretch. A glide even in octaves gives about 200 *
    // 2^0.05 = 207 Hz and one even in Hz gives 210; the tolerance admits both, so this does not
    // settle which is used.
    EXPECT_NEAR(measuredFrequency(g, 0.0f, 0.1f), 207, 15);
    EXPECT_NEAR(measuredFrequency(g, 0.9f, 1.0f), 388, 20);

    // Repeats at a pitch step: the second bark is lower.
    const AudioClip r = SoundSynth::render(SoundRecipe::parse(
        R"({"repeat": {"count": 2, "interval": 0.5, "pitchStep": 0.5},
            "layers": [{"source": {"type": "tone", "freq": 800}, "length": 0.4}]})", "r"));
    // The second repeat starts at 0.5 s and keeps its full 0.4 s, which makes 0.9 s: the pitch
    // step must not change the length.
    EXPECT_NEAR(r.lengthSeconds(), 0.9, 1e-3);
    EXPECT_NEAR(measuredFrequency(r, 0.05f, 0.35f), 800, 10);
    // The same stretch as above, moved on by the 0.5 s interval; the step multiplies the pitch,
    // 800 * 0.5 = 400.
    EXPECT_NEAR(measuredFrequency(r, 0.55f, 0.85f), 400, 10);
}

TEST(SoundSynth, FiltersEnvelopesAndPeakShapeTheSound) {
    // The filter text is spliced in right after the length, so it has to bring its own leading
    // comma. Levels are compared as ratios, which keeps the tone's absolute loudness out of the
    // test.
    auto levelOf = [](const char* filter) {
        const std::string json = std::string(R"({"layers": [{"source": {"type": "tone", "freq": 4000}, "length": 0.3)") +
                                 filter + "}]}";
        return SoundSynth::render(SoundRecipe::parse(json, "f")).rms();
    };
    const float open = levelOf("");
    // The tone lies three octaves above the cutoff. A slope of 6 dB per octave would leave about
    // 1/8 of the level and fail; 12 dB per octave leaves about 1/64 and passes.
    EXPECT_LT(levelOf(R"(, "filters": [{"type": "lowpass", "freq": 500}])"), open * 0.05f);
    EXPECT_GT(levelOf(R"(, "filters": [{"type": "highpass", "freq": 500}])"), open * 0.9f);
    EXPECT_GT(levelOf(R"(, "filters": [{"type": "bandpass", "freq": 4000, "q": 2}])"), open * 0.9f);

    // An exponential decay of 0.2 s is 60 dB down by then; a peak target sets the loudest sample.
    const AudioClip d = SoundSynth::render(SoundRecipe::parse(
        R"({"peak": 0.8, "layers": [{"source": {"type": "noise", "color": "pink"}, "length": 0.4,
            "envelope": {"type": "exp", "attack": 0.001, "decay": 0.2}}]})", "d"));
    EXPECT_NEAR(d.peak(), 0.8f, 1e-5f);
    float late = 0;
    // Attack and decay are over at 0.201 s, so the search from 0.25 s to the end sees only the
    // tail. 60 dB down is a factor of 0.001, and the limit below allows twice that, 0.0016 against
    // a peak of 0.8.
    for (size_t i = size_t(0.25 * 44100); i < d.frames(); ++i) late = std::max(late, std::fabs(d.samples()[i]));
    EXPECT_LT(late, 0.8f * 0.002f);
}

TEST(SoundSynth, SameRecipeSameSamplesAndLoopsJoinSmoothly) {
    // The layer runs 1.3 s, enough for the 1 s loop and the 0.25 s crossfade together.
    const char* json = R"({"seed": 5, "loop": {"length": 1, "crossfade": 0.25},
        "layers": [{"source": {"type": "noise", "color": "brown"}, "length": 1.3, "filters": [{"type": "lowpass", "freq": 300}]}]})";
    const AudioClip a = SoundSynth::render(SoundRecipe::parse(json, "a"));
    const AudioClip b = SoundSynth::render(SoundRecipe::parse(json, "b"));
    // Compared exactly, not within a tolerance. The two recipes differ only in name, so the name
    // must not influence the noise.
    EXPECT_EQ(a.samples(), b.samples());
    // The clip is as long as the loop, 44100 frames, not as long as the 1.3 s layer.
    ASSERT_EQ(a.frames(), 44100u);
    // The jump from the last sample back to the first is no bigger than the steps inside the loop.
    float maxStep = 0;
    // Brown noise under a low-pass moves little from one sample to the next, so a loop cut without
    // a crossfade would likely show as a far larger jump.
    for (size_t i = 1; i < a.frames(); ++i) maxStep = std::max(maxStep, std::fabs(a.samples()[i] - a.samples()[i - 1]));
    EXPECT_LE(std::fabs(a.samples().front() - a.samples().back()), maxStep * 1.5f);
    // Silence would pass the checks above, with equal samples and a join of 0 <= 0, so the loop
    // must also be heard.
    EXPECT_GT(a.rms(), 0.01f);
}
