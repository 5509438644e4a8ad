#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

enum class LogLevel { Info, Warning, Error };

// Diagnostic lines of the engine and the game. Every line goes to standard error and, once a
// writable folder is known, to its log file; the automation console reads the lines kept since
// its last look.
class Log {
public:
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Opens (appending) the log file; lines written before this are not repeated into it. Past
    // fileLimit bytes the file is rotated: FILE becomes FILE.1, FILE.1 becomes FILE.2 (the oldest
    // is dropped), and a fresh FILE begins.
    static bool openFile(const std::string& path);
    static void setFileLimit(size_t bytes);
    static constexpr size_t defaultFileLimit = 4u << 20;
    static void closeFile();
    // Lines are kept in memory for takeRecent(); the oldest are dropped past this many.
    static void setKeep(size_t lines);
    static std::vector<std::string> takeRecent();
    // Silences standard error (tests that provoke many errors); the file and memory still get them.
    static void setQuiet(bool quiet);
};

}  // namespace hunt
