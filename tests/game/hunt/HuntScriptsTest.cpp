// Runs the console scripts in scripts/: a newcomer can type the same lines into
// `hunt --headless --script -`. A line "=> JSON" checks the value the command before it answered;
// "=> error" checks that it answered an error.
#include <filesystem>
#include <fstream>

#include "app/Console.h"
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
    std::ifstream in(std::string(HUNT_TEST_FIXTURES "/../scripts/") + GetParam() + ".txt");
    ASSERT_TRUE(in) << GetParam();
    std::string line, last;
    json answer;
    int number = 0, checks = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("=> ", 0) == 0) {
            std::string want = line.substr(3);
            ++checks;
            if (want == "error") {
                EXPECT_TRUE(answer.contains("error")) << "line " << number << ": " << last << " -> " << answer.dump();
                continue;
            }
            ASSERT_TRUE(answer.contains("value")) << "line " << number << ": " << last << " -> " << answer.dump();
            json expected = json::parse(want, nullptr, false);
            ASSERT_FALSE(expected.is_discarded()) << "line " << number << ": bad expectation";
            const json& got = answer["value"];
            if (expected.is_number_float() && got.is_number())
                EXPECT_NEAR(got.get<double>(), expected.get<double>(), 1e-6 + std::abs(expected.get<double>()) * 1e-5)
                    << "line " << number << ": " << last;
            else
                EXPECT_EQ(got, expected) << "line " << number << ": " << last;
            continue;
        }
        last = line;
        answer = console.run(line);
        if (answer.contains("error") && line.rfind("load", 0) == 0)
            ADD_FAILURE() << "line " << number << ": " << answer.dump() << "\n" << hunt::Log::takeRecent().size();
    }
    EXPECT_GT(checks, 0) << "a script without expectations checks nothing";
}

INSTANTIATE_TEST_SUITE_P(Scripts, HuntScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
