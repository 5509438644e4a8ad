#include "engine/core/Log.h"

#include <deque>
#include <mutex>

namespace hunt {
namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    size_t fileBytes = 0;
    size_t fileLimit = Log::defaultFileLimit;
    std::deque<std::string> recent;
    size_t keep = 1000;
    bool quiet = false;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

// FILE.1 -> FILE.2, FILE -> FILE.1, a fresh FILE. Called with the lock held.
void rotate(LogState& s) {
    std::fclose(s.file);
    s.file = nullptr;
    std::rename((s.path + ".1").c_str(), (s.path + ".2").c_str());
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.file = std::fopen(s.path.c_str(), "a");
    s.fileBytes = 0;
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string text = std::string(prefix(level)) + std::string(line);
    if (!s.quiet) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (s.file) {
        if (s.fileBytes > 0 && s.fileBytes + text.size() + 1 > s.fileLimit) rotate(s);
        if (s.file) {
            std::fprintf(s.file, "%s\n", text.c_str());
            std::fflush(s.file);
            s.fileBytes += text.size() + 1;
        }
    }
    s.recent.push_back(std::move(text));
    while (s.recent.size() > s.keep) s.recent.pop_front();
}

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    s.path = path;
    s.fileBytes = 0;
    if (s.file) {
        std::fseek(s.file, 0, SEEK_END);
        long at = std::ftell(s.file);
        s.fileBytes = at > 0 ? static_cast<size_t>(at) : 0;
    }
    return s.file != nullptr;
}

void Log::setFileLimit(size_t bytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.fileLimit = bytes;
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::setKeep(size_t lines) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.keep = lines;
}

std::vector<std::string> Log::takeRecent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out(s.recent.begin(), s.recent.end());
    s.recent.clear();
    return out;
}

void Log::setQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace hunt
