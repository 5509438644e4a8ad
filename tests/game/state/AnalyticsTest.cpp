/*
 * Checks what the analytics wrappers send and log, using the fixture's recording service. A table
 * pairs a call with its event name and its log lines, and one loop runs the table; a second test
 * makes the service fail and checks that the callers never notice beyond the log.
 */
#include "game/state/CustomAnalytics.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class AnalyticsTest : public GameFixture {};

// Spaces are treated differently by call: the two-argument logLevelStarted keeps the one in "Play
// ", while "A B" becomes "A_B" in the three-argument form. The leading "W" or "World" does not
// enter the event name.
TEST_F(AnalyticsTest, EventNamesAndLogLines) {
    struct Case {
        std::function<void()> call;
        std::string event;
        // Left empty, the log is not compared for that case, which is not the same as expecting no
        // lines.
        std::vector<std::string> lines;  // in order
    } cases[] = {
        {[] { CustomAnalytics::logLevelStarted("Back", "Level_Selection"); },
         "level_started_Back_Level_Selection",
         {"level  Back", "Analytics: logLevelStarted:Back:Level_Selection"}},
        {[] { CustomAnalytics::logLevelStarted("Play ", "MainMenu"); }, "level_started_Play _MainMenu",
         {"level  Play ", "Analytics: logLevelStarted:Play :MainMenu"}},
        {[] { CustomAnalytics::logLevelStarted("GamePlay_Success", "3"); }, "level_started_GamePlay_Success_3", {}},
        {[] { CustomAnalytics::logLevelStarted("W", "A B", "2"); }, "level_started_A_B_2",
         {"Analytics: level_startedA_B_2"}},
        {[] { CustomAnalytics::logLevelFailed("A B", "1"); }, "level_failed_A_B_1", {"Analytics: level_failed_A_B_1"}},
        {[] { CustomAnalytics::logLevelFailed("World", "A B", "1"); }, "level_failed_A_B_1",
         {"Analytics: level_failed_A_B_1", "Analytics: logLevelFailed:World:A_B:1"}},
        {[] { CustomAnalytics::logLevelCompleted("A B", "4"); }, "level_completed_A_B_4",
         {"Analytics: level_completed_A_B_4"}},
        {[] { CustomAnalytics::logNotificationOpened("Click"); }, "Open_Click", {"level  Click", "Analytics: Open_Click"}},
        {[] { CustomAnalytics::logDesignEvent("a b c"); }, "a_b_c", {"Analytics: a_b_c"}},
    };
    for (const Case& c : cases) {
        // Empties the log so that lines from the case before do not count toward this one.
        Log::takeRecent();
        size_t before = analytics().events().size();
        c.call();
        ASSERT_EQ(analytics().events().size(), before + 1) << c.event;
        EXPECT_EQ(analytics().events().back(), c.event);
        std::vector<std::string> mine;
        // Skips lines that start with this prefix, since they would upset the exact comparison of
        // the wrapper's own lines.
        for (const auto& l : Log::takeRecent())
            if (l.rfind("analytics event:", 0) != 0) mine.push_back(l);
        if (!c.lines.empty()) {
            EXPECT_EQ(mine, c.lines) << c.event;
        }
    }
}

TEST_F(AnalyticsTest, AFailingServiceOnlyLeavesAnErrorLine) {
    analytics().setFailing(true);
    Log::takeRecent();
    EXPECT_NO_THROW(CustomAnalytics::logLevelStarted("GamePlay_Pause", "0"));
    EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("x"));
    auto lines = Log::takeRecent();
    // Two calls give three lines: logLevelStarted writes its "level" line before reaching the
    // service, then both calls log the error in place of their usual closing line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "level  GamePlay_Pause");
    EXPECT_EQ(lines[1], "Analytics: Error in Analytics: analytics service unavailable");
    EXPECT_EQ(lines[2], "Analytics: Error in Analytics: analytics service unavailable");
    EXPECT_TRUE(analytics().events().empty());
}

}  // namespace
