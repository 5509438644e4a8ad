// Runs the console scripts in scripts/: a newcomer can type the same lines into
// `hunt --headless --script -`. A line "=> JSON" checks the value the command before it answered
// (for an object, only the keys it names); "=> error" checks that it answered an error. A command
// that answers an error without a "=> error" line after it fails the script. "load fixtures/F.json"
// loads a small scene of tests/game/hunt/fixtures instead of one of the build list.
#include <filesystem>
#include <fstream>

#include "app/Console.h"
#include "app/ConsoleAnimCommands.h"
#include "app/ConsoleAudioCommands.h"
#include "app/ConsoleInputCommands.h"
#include "app/ConsolePhysicsCommands.h"
#include "app/ConsoleRenderCommands.h"
#include "app/ConsolePrefCommands.h"
#include "game/support/GameFixture.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(HUNT_TEST_FIXTURES "/../scripts"))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class HuntScript : public GameFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(HuntScript, AnswersAsExpected) {
    hunt::Console console(engine);
    hunt::addPrefCommands(console, prefs());
    hunt::addInputCommands(console);
    hunt::addAudioCommands(console);
    hunt::addAnimCommands(console);
    hunt::addPhysicsCommands(console);
    hunt::addRenderCommands(console);
    std::ifstream in(std::string(HUNT_TEST_FIXTURES "/../scripts/") + GetParam() + ".txt");
    ASSERT_TRUE(in) << GetParam();
    std::string line, last;
    json answer;
    int number = 0, checks = 0, lastNumber = 0;
    bool unexpectedError = false;
    auto reportError = [&] {
        if (unexpectedError) ADD_FAILURE() << "line " << lastNumber << ": " << last << " -> " << answer.dump();
        unexpectedError = false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("=> ", 0) == 0) {
            std::string want = line.substr(3);
            ++checks;
            if (want == "error") {
                EXPECT_TRUE(answer.contains("error")) << "line " << number << ": " << last << " -> " << answer.dump();
                unexpectedError = false;
                continue;
            }
            reportError();
            ASSERT_TRUE(answer.contains("value")) << "line " << number << ": " << last << " -> " << answer.dump();
            json expected = json::parse(want, nullptr, false);
            ASSERT_FALSE(expected.is_discarded()) << "line " << number << ": bad expectation";
            const json& got = answer["value"];
            auto close = [&](const json& e, const json& g, const std::string& what) {
                if (e.is_number_float() && g.is_number())
                    EXPECT_NEAR(g.get<double>(), e.get<double>(), 1e-6 + std::abs(e.get<double>()) * 1e-5)
                        << "line " << number << ": " << last << what;
                else
                    EXPECT_EQ(g, e) << "line " << number << ": " << last << what;
            };
            if (expected.is_object() && got.is_object()) {
                for (auto it = expected.begin(); it != expected.end(); ++it) {
                    ASSERT_TRUE(got.contains(it.key())) << "line " << number << ": no " << it.key();
                    close(it.value(), got[it.key()], " ." + it.key());
                }
            } else {
                close(expected, got, "");
            }
            continue;
        }
        reportError();
        last = line;
        lastNumber = number;
        // "load fixtures/NAME.json" loads a small scene of tests/game/hunt/fixtures.
        if (line.rfind("load fixtures/", 0) == 0) line = "load " HUNT_TEST_FIXTURES "/" + line.substr(14);
        answer = console.run(line);
        unexpectedError = answer.contains("error");
    }
    reportError();
    EXPECT_GT(checks, 0) << "a script without expectations checks nothing";
}

INSTANTIATE_TEST_SUITE_P(Scripts, HuntScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
