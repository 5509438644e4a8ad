/*
 * Records named events as JSON lines in a file opened for appending, in a list in memory and in
 * the log. Analytics::LogEvent looks up the running engine's service and passes the name to
 * logEvent.
 */
#include "engine/platform/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt {

AnalyticsService::AnalyticsService(std::string filePath) : path_(std::move(filePath)) {
    if (!path_.empty()) {
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) Log::warning("analytics: cannot open " + path_ + "; events are kept in memory");
    }
}

AnalyticsService::~AnalyticsService() {
    if (file_) std::fclose(file_);
}

void AnalyticsService::logEvent(std::string_view name) {
    if (failing_) throw AnalyticsError("analytics service unavailable");
    Engine* e = Engine::currentOrNull();
    nlohmann::json line = {{"event", std::string(name)},
                           {"time", e ? e->time().realtimeSinceStartup : 0.0},
                           {"frame", e ? e->time().frameCount : 0}};
    if (file_) {
        // An invalid UTF-8 byte in the name becomes a replacement character; the library's default
        // handler would throw its own exception instead.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
            throw AnalyticsError("analytics: cannot write " + path_);
    }
    // Reached only once the line is written and flushed, so an event whose write failed is missing
    // from events() and the log too.
    events_.emplace_back(name);
    Log::info("analytics event: " + std::string(name));
}

namespace Analytics {
void LogEvent(std::string_view name) {
    Engine* e = Engine::currentOrNull();
    AnalyticsService* s = e ? e->system<AnalyticsService>() : nullptr;
    if (!s) throw AnalyticsError("no analytics service");
    s->logEvent(name);
}
}  // namespace Analytics

}  // namespace hunt
