#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>

namespace hunt {
namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    size_t fileBytes = 0;
    size_t fileLimit = Log::defaultFileLimit;
    // The lines kept for takeRecent(): a ring of `keep` lines, oldest at `first`, written over in
    // place, so a line that fits where an older one was allocates nothing.
    std::vector<std::string> recent;
    size_t first = 0, count = 0;
    size_t keep = 1000;
    std::string scratch;  // the line being written when none are kept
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

// Where the next line is written: the ring's next free place, or its oldest line. Called with the
// lock held.
std::string& nextLine(LogState& s) {
    if (s.keep == 0) return s.scratch;
    if (s.recent.size() != s.keep) s.recent.resize(s.keep);
    if (s.count < s.keep) return s.recent[(s.first + s.count++) % s.keep];
    std::string& oldest = s.recent[s.first];
    s.first = (s.first + 1) % s.keep;
    return oldest;
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string& text = nextLine(s);
    text.assign(prefix(level));
    text.append(line);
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
    // The newest lines that fit stay, oldest first.
    std::vector<std::string> ring(lines);
    const size_t kept = std::min(s.count, lines);
    for (size_t i = 0; i < kept; ++i) ring[i] = std::move(s.recent[(s.first + s.count - kept + i) % s.keep]);
    s.recent = std::move(ring);
    s.first = 0;
    s.count = kept;
    s.keep = lines;
}

std::vector<std::string> Log::takeRecent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.count);
    for (size_t i = 0; i < s.count; ++i) out.push_back(s.recent[(s.first + i) % s.keep]);
    s.first = s.count = 0;
    return out;
}

void Log::setQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace hunt
