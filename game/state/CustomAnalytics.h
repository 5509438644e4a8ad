#pragma once
#include <string>

// Turns the game's navigation and level events into named analytics events, each mirrored as a
// log line. A failure of the analytics service is logged and never reaches the caller.
class CustomAnalytics {
public:
    CustomAnalytics() = delete;
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    static void logLevelStarted(const std::string& world, const std::string& level, const std::string& levelNo);
    static void logNotificationOpened(const std::string& level);
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const std::string& level, const std::string& levelNo);
    static void logDesignEvent(const std::string& eventName);
};
