/*
 * Checks the two places where log lines end up: a size-capped file that rotates into numbered old
 * files, and the in-memory list handed out by takeRecent. Both tests work on the one log shared by
 * the whole process, so they turn quiet mode on first and off again at the end. The file test
 * writes to a directory named after the process id, so that parallel runs do not collide.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

using namespace hunt;
namespace fs = std::filesystem;

TEST(LogFile, IsCappedAndRotatedKeepingTwoOldFiles) {
    const fs::path dir = fs::temp_directory_path() / ("hunt-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "hunt.log";
    std::ofstream(file) << std::string(900, 'o') << "\n";  // an earlier session's lines count too
    Log::setQuiet(true);
    Log::setFileLimit(1000);
    ASSERT_TRUE(Log::openFile(file.string()));
    // Each line takes 47 to 49 bytes with its newline, about 9,700 in all, so three files of 1000
    // bytes cannot hold them and the oldest text has to be dropped.
    for (int i = 0; i < 200; ++i) Log::info("line " + std::to_string(i) + std::string(40, '.'));
    Log::closeFile();
    Log::setFileLimit(Log::defaultFileLimit);
    Log::setQuiet(false);
    for (const char* name : {"hunt.log", "hunt.log.1", "hunt.log.2"}) {
        ASSERT_TRUE(fs::exists(dir / name)) << name;
        EXPECT_LE(fs::file_size(dir / name), 1000u) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "hunt.log.3"));
    std::ifstream in(file);
    std::string last, line;
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(last.rfind("line 199", 0), 0u) << last;
    fs::remove_all(dir);
}

// The lines kept for the console: the newest that fit, oldest first, across a change of how many.
TEST(LogRecent, KeepsTheNewestLinesOldestFirst) {
    Log::setQuiet(true);
    Log::setKeep(3);
    // Empties what earlier tests left behind, so that the first comparison sees the lines logged
    // here alone.
    Log::takeRecent();
    for (int i = 0; i < 5; ++i) Log::info("line " + std::to_string(i));
    EXPECT_EQ(Log::takeRecent(), (std::vector<std::string>{"line 2", "line 3", "line 4"}));
    EXPECT_TRUE(Log::takeRecent().empty());
    Log::warning("a warning long enough not to fit in a short string's own room");
    Log::info("after");
    Log::setKeep(1);  // fewer: the newest stays
    EXPECT_EQ(Log::takeRecent(), (std::vector<std::string>{"after"}));
    Log::info("x");
    Log::setKeep(4);  // more: what was kept stays, and room comes for more
    Log::info("y");
    EXPECT_EQ(Log::takeRecent(), (std::vector<std::string>{"x", "y"}));
    Log::setKeep(0);
    Log::error("kept nowhere");
    EXPECT_TRUE(Log::takeRecent().empty());
    Log::setKeep(1000);
    Log::setQuiet(false);
}
