/*
 * Runs the whole program inside the test process through runProgram and checks what a user could
 * see: the exit code, the text on std::cout and the files left in the data folder. Each test takes
 * a folder of its own from tempDir and passes a command line to runWith, which hands back code and
 * output together. Scripts are written to a file first, and their answers are compared line by
 * line. The file-size test does its run in a forked child and passes the answers back through a
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Program.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

using namespace hunt;
namespace fs = std::filesystem;

namespace {

struct Captured {
    int code;
    std::string out;
};

// Swaps the buffer behind std::cout for the length of the run, so only text written through
// std::cout is captured. The old buffer has to go back before `out` is destroyed, or std::cout
// would point at a dead buffer.
Captured runWith(std::vector<std::string> args) {
    std::ostringstream out;
    auto* old = std::cout.rdbuf(out.rdbuf());
    int code = runProgram(args);
    std::cout.rdbuf(old);
    return {code, out.str()};
}

// The process id keeps test runs going on at the same time apart, and `name` keeps the tests of
// one run apart. Removing the folder first clears leftovers from an earlier process that had the
// same id.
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

// An unknown command answers with an error but neither stops the script nor changes the exit code.
// `quit` answers and then ends it, so six commands give five answers and the last `step 1` gives
// none.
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

// The size check allows one frame of sound to be missing: 48000 / 60 = 800 samples of 4 bytes, so
// at least 44 + 96000 - 3200 = 92844 bytes are expected.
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

// A component whose every frame fails, as a bug or a damaged file might make one.
class FailingEveryFrame : public Component {
    HUNT_COMPONENT(FailingEveryFrame)
public:
    void update() override { throw std::runtime_error("broken on purpose"); }
    static void describe(TypeBuilder<FailingEveryFrame>&) {}
};

TEST(Program, TheWindowLoopLogsAFailingFrameAndGoesOn) {
    // Without --headless the run goes through the window loop; SDL's offscreen driver lets it do
    // so on a machine with no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The scene file names the component by its type name, so the type must be registered before
    // the program loads that scene.
    TypeRegistry::global().add<FailingEveryFrame>();
    fs::path data = tempDir("window");
    fs::path scene = data / "failing.json";
    std::ofstream(scene) << R"({"objects": [{"name": "A", "components": [{"type": "FailingEveryFrame"}]}]})";
    // The result is dropped on purpose: lines logged by earlier tests must not be counted below.
    Log::takeRecent();
    Captured r = runWith({"hunt", "--data-dir", data.string(), "--scene", scene.string(), "--frames", "3"});
    EXPECT_EQ(r.code, 0);
    int failures = 0;
    for (const std::string& line : Log::takeRecent()) failures += line.find("broken on purpose") != std::string::npos;
    EXPECT_EQ(failures, 3);
}

TEST(Program, BadCommandLinesAreUsageErrorsOrFailures) {
    fs::path data = tempDir("badargs");
    const std::string d = data.string();
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Code 2 stands for arguments refused as such, like a frame time that is not finite, an empty
    // path or a .bmp screenshot. Code 1 stands for well-formed arguments whose file or folder
    // can't be used, like a directory given as the script.
    const Case cases[] = {
        {{"hunt", "--headless", "--data-dir", d, "--dt", "nan", "--frames", "1"}, 2},
        {{"hunt", "--headless", "--data-dir", d, "--dt", "inf", "--frames", "1"}, 2},
        {{"hunt", "--headless", "--data-dir", "", "--frames", "1"}, 2},
        {{"hunt", "--headless", "--data-dir", d, "--scene", ""}, 2},
        {{"hunt", "--headless", "--data-dir", d, "--screenshot", (data / "shot.bmp").string()}, 2},
        {{"hunt", "--headless", "--data-dir", d, "--script", d}, 1},
        {{"hunt", "--headless", "--data-dir", d, "--frames", "1", "--audio-out", (data / "none/mix.wav").string()}, 1},
        {{"hunt", "--headless", "--data-dir", d, "--script", "-", "--shots-dir", (data / "none").string()}, 1},
    };
    for (const Case& c : cases) {
        std::string line;
        // The quotes keep an empty argument visible in the failure message.
        for (const auto& a : c.args) line += " '" + a + "'";
        EXPECT_EQ(runWith(c.args).code, c.code) << line;
    }
}

// The console writes pictures only inside the shots folder, as .png files, through no links.
TEST(Program, ConsoleScreenshotsStayInTheShotsFolder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    fs::path data = tempDir("shots");
    fs::create_directories(data / "shots" / "sub");
    fs::create_directories(data / "elsewhere");
    fs::create_symlink(data / "elsewhere", data / "shots" / "linked");
    // The link's target doesn't exist, so a write that followed the link would create target.png,
    // which is checked for at the end.
    fs::create_symlink(data / "elsewhere" / "target.png", data / "shots" / "link.png");
    fs::path script = data / "s.txt";
    // The order matters, as the answers are checked by index: 0 and 1 succeed, and 2 to 7 must
    // each be an error.
    std::ofstream(script) << "screenshot ok.png\nscreenshot sub/ok.png\nscreenshot ok.bmp\nscreenshot ../out.png\n"
                          << "screenshot " << (data / "elsewhere" / "abs.png").string() << "\n"
                          << "screenshot linked/x.png\nscreenshot link.png\nscreenshot nofolder/x.png\n";
    Captured r = runWith({"hunt", "--headless", "--data-dir", data.string(), "--shots-dir", (data / "shots").string(),
                          "--scene", std::string(HUNT_SOURCE_DIR) + "/tests/engine/core/fixtures/empty.json", "--script",
                          script.string()});
    EXPECT_EQ(r.code, 0);
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> answers;
    while (std::getline(lines, line)) answers.push_back(line);
    ASSERT_EQ(answers.size(), 8u) << r.out;
    EXPECT_NE(answers[0].find("\"value\""), std::string::npos) << answers[0];
    EXPECT_NE(answers[1].find("\"value\""), std::string::npos) << answers[1];
    for (size_t i = 2; i < answers.size(); ++i) EXPECT_NE(answers[i].find("\"error\""), std::string::npos) << answers[i];
    EXPECT_GT(fs::file_size(data / "shots" / "ok.png"), 0u);
    EXPECT_TRUE(fs::exists(data / "shots" / "sub" / "ok.png"));
    EXPECT_FALSE(fs::exists(data / "out.png"));
    EXPECT_FALSE(fs::exists(data / "elsewhere" / "abs.png"));
    EXPECT_FALSE(fs::exists(data / "elsewhere" / "x.png"));
    EXPECT_FALSE(fs::exists(data / "elsewhere" / "target.png"));
    // Nothing but the pictures is left behind in the folder (no half-written temporary files).
    size_t files = 0;
    // The iterator doesn't descend into linked folders, and the dangling link.png is no regular
    // file, so only ok.png and sub/ok.png count.
    for (const auto& e : fs::recursive_directory_iterator(data / "shots")) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);
}

// A file-size limit (ulimit -f) makes writes fail instead of killing the game; the console says
// the value was kept in memory only and the game goes on.
TEST(Program, AFileSizeLimitIsAWriteErrorNotTheEnd) {
    fs::path data = tempDir("fsize");
    fs::path script = data / "s.txt";
    std::ofstream(script) << "pref set Small 1\npref set Big " << std::string(200 * 1024, 'b')
                          << "\npref get Small\nstep 2\n";
    // Output still buffered at the fork would exist in both processes and could be written twice.
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. At 64 KiB it is well under the 200 KiB value of Big,
        // while Small fits.
        limit.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        Captured r = runWith({"hunt", "--headless", "--data-dir", data.string(), "--script", script.string()});
        // The child is still under the limit, so the answers are cut to 60000 bytes, less than
        // 65536. The temporary stream closes at the end of this statement, which matters because
        // _exit runs no destructors.
        std::ofstream(data / "answers.txt") << r.out.substr(0, 60000);
        _exit(r.code == 0 ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Going over the limit raises SIGXFSZ, which by default ends the process; that would show here
    // as an end by signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(data / "answers.txt");
    std::vector<std::string> answers;
    for (std::string line; std::getline(in, line);) answers.push_back(line);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], "{\"value\":1}");
    EXPECT_NE(answers[1].find("kept in memory only"), std::string::npos) << answers[1].substr(0, 200);
    EXPECT_EQ(answers[2], "{\"value\":1}");
    EXPECT_EQ(answers[3], "{\"value\":2}");
}

}  // namespace
