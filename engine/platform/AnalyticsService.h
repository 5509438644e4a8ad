#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace hunt {

struct AnalyticsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The app-analytics service: every named event becomes one JSON line in a file of the writable
// data folder ({"event": NAME, "time": REAL SECONDS, "frame": N}) and a log line.
class AnalyticsService : public EngineSystem {
public:
    // An empty path keeps events in memory only.
    explicit AnalyticsService(std::string filePath);
    ~AnalyticsService() override;

    // Throws AnalyticsError when the service fails (a write error, or failing on purpose).
    void logEvent(std::string_view name);
    const std::vector<std::string>& events() const { return events_; }
    // Makes every following logEvent fail, as an unreachable service would.
    void setFailing(bool failing) { failing_ = failing; }

private:
    std::string path_;
    FILE* file_ = nullptr;
    bool failing_ = false;
    std::vector<std::string> events_;
};

// The running engine's service; throws AnalyticsError when there is none.
namespace Analytics {
void LogEvent(std::string_view name);
}

}  // namespace hunt
