#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Program.h"

using namespace hunt;
namespace fs = std::filesystem;

namespace {

struct Captured {
    int code;
    std::string out;
};

Captured runWith(std::vector<std::string> args) {
    std::ostringstream out;
    auto* old = std::cout.rdbuf(out.rdbuf());
    int code = runProgram(args);
    std::cout.rdbuf(old);
    return {code, out.str()};
}

fs::path tempDir(const char* name) {
    fs::path p = fs::temp_directory_path() / ("hunt-program-" + std::string(name) + "-" +
                                              std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

TEST(Program, ExitCodes) {
    fs::path data = tempDir("codes");
    EXPECT_EQ(runWith({"hunt", "--help"}).code, 0);
    EXPECT_EQ(runWith({"hunt", "--frames", "x"}).code, 2);
    EXPECT_EQ(runWith({"hunt", "--no-such-flag"}).code, 2);
    EXPECT_EQ(runWith({"hunt", "--headless", "--data-dir", data.string(), "--frames", "2"}).code, 0);
    EXPECT_EQ(runWith({"hunt", "--headless", "--data-dir", data.string(), "--scene", "NoSuchScene"}).code, 1);
    EXPECT_EQ(runWith({"hunt", "--headless", "--data-dir", data.string(), "--script", (data / "none.txt").string()}).code, 1);
    EXPECT_TRUE(fs::exists(data / "hunt.log"));
}

TEST(Program, ScriptAnswersOneJsonLinePerCommandAndPrefsPersist) {
    fs::path data = tempDir("script");
    fs::path script = data / "s.txt";
    std::ofstream(script) << "pref set Coins 120\nstep 2\nbogus\npref get Coins\nquit\nstep 1\n";
    Captured r = runWith({"hunt", "--headless", "--data-dir", data.string(), "--script", script.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\"value\":120}\n{\"value\":2}\n{\"error\":\"unknown command 'bogus'; try help\"}\n"
                     "{\"value\":120}\n{\"value\":true}\n");
    // A new process start reads the stored value back.
    std::ofstream(script) << "pref get Coins\n";
    r = runWith({"hunt", "--headless", "--data-dir", data.string(), "--script", script.string()});
    EXPECT_EQ(r.out, "{\"value\":120}\n");
}

TEST(Program, AudioOutWritesTheMixToAWaveFile) {
    fs::path data = tempDir("audio");
    fs::path wav = data / "mix.wav";
    EXPECT_EQ(runWith({"hunt", "--headless", "--data-dir", data.string(), "--frames", "30", "--audio-out",
                       wav.string()}).code,
              0);
    std::ifstream in(wav, std::ios::binary);
    char header[12] = {};
    in.read(header, sizeof header);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 4), "WAVE");
    // 30 frames of 1/60 s at 48 kHz stereo 16-bit: half a second of sound after the header.
    EXPECT_GE(fs::file_size(wav), 44u + 48000u / 2 * 4 - 4 * 800);
}

}  // namespace
