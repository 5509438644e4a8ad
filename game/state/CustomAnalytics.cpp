/*
 * Builds event names from level data, sends them to the analytics service and writes matching log
 * lines. Each public method runs its steps through guarded(), directly or by way of another
 * overload, so an exception while building or sending a name ends as a log line and does not reach
 * the caller.
 */
#include "game/state/CustomAnalytics.h"

#include <exception>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsService.h"

using hunt::Log;

namespace {

// Works on its own copy, so the caller's string keeps its spaces: "Deep Forest 2" comes back as
// "Deep_Forest_2".
std::string underscored(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

void send(const std::string& name) { hunt::Analytics::LogEvent(name); }

// Every operation runs inside this guard.
void guarded(const std::function<void()>& steps) {
    // The steps finish before guarded() returns, which is why callers can capture their arguments
    // by reference. A throw skips the remaining steps, so a failed send is not followed by its
    // usual log line.
    try {
        steps();
    } catch (const std::exception& e) {
        Log::info(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
        Log::info("Analytics: Error in Analytics: unknown error");
    }
}

}  // namespace

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        Log::info("level  " + level);
        send("level_started_" + level + "_" + levelNo);
        Log::info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    });
}

// The unnamed first argument takes no part in the event: level "Deep Forest" with number "3" sends
// "level_started_Deep_Forest_3".
void CustomAnalytics::logLevelStarted(const std::string&, const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string l = underscored(level);
        send("level_started_" + l + "_" + levelNo);
        Log::info("Analytics: level_started" + l + "_" + levelNo);
    });
}

void CustomAnalytics::logNotificationOpened(const std::string& level) {
    guarded([&] {
        Log::info("level  " + level);
        send("Open_" + level);
        Log::info("Analytics: Open_" + level);
    });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string name = "level_failed_" + underscored(level) + "_" + levelNo;
        send(name);
        Log::info("Analytics: " + name);
    });
}

// The world goes to the log but not into the event name, so levels of the same name and number in
// two worlds send the same event.
void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string l = underscored(level);
        std::string name = "level_failed_" + l + "_" + levelNo;
        send(name);
        Log::info("Analytics: " + name);
        Log::info("Analytics: logLevelFailed:" + world + ":" + l + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string name = "level_completed_" + underscored(level) + "_" + levelNo;
        send(name);
        Log::info("Analytics: " + name);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string&, const std::string& level, const std::string& levelNo) {
    // Handing over keeps the event name the same for both overloads, and the guard there covers
    // this call too.
    logLevelCompleted(level, levelNo);
}

// No prefix is added, so the caller's text, with spaces replaced, is the whole event name.
void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    guarded([&] {
        std::string name = underscored(eventName);
        send(name);
        Log::info("Analytics: " + name);
    });
}
