/*
 * Puts a damaged or foreign file where the store expects its database, opens the store, and checks
 * that the file is moved aside unchanged while a fresh, working store takes its place. Each entry
 * of the table makes one kind of damage in a new folder, and one test runs them all through the
 * same checks. A second test checks how the copies set aside are numbered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

using hunt::PrefStore;
namespace fs = std::filesystem;

namespace {

std::string fixture(const char* name) {
    return std::string(HUNT_TEST_FIXTURES) + "/" + name;
}

// A store worth several pages, closed cleanly.
void writeStore(const std::string& path) {
    auto store = PrefStore::open(path);
    // The values alone come to 60,000 bytes, so cutting the file in half takes away real content.
    for (int i = 0; i < 200; ++i)
        store->setString("key" + std::to_string(i), std::string(300, 'x'));
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
};

const DamageCase kCases[] = {
    {"garbage bytes",
     [](const std::string& path) {
         std::mt19937 rng(7);
         std::string bytes(5000, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         writeBytes(path, bytes);
     }},
    {"text file", [](const std::string& path) { writeBytes(path, "Level=3\nName=Ranger\n"); }},
    {"truncated database",
     [](const std::string& path) {
         writeStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"corrupt header",
     [](const std::string& path) {
         writeStore(path);
         std::string bytes = readBytes(path);
         // The replacement is exactly 16 bytes, the length of SQLite's header string, so the rest
         // of the file keeps its place.
         bytes.replace(0, 16, "NOT A PREFS FILE");
         writeBytes(path, bytes);
     }},
    {"another program's database",
     [](const std::string& path) { fs::copy_file(fixture("other-app.sqlite"), path); }},
    {"older table layout",
     [](const std::string& path) { fs::copy_file(fixture("old-columns.sqlite"), path); }},
    {"garbage beside a leftover log",
     [](const std::string& path) {
         // The log of an earlier store must not be replayed into the fresh one.
         {
             auto store = PrefStore::open(path);
             store->setInt("Old", 1);
             // Copied while the store is open, because SQLite normally deletes the -wal file when
             // the last connection closes.
             fs::copy_file(path + "-wal", path + ".keep");
         }
         writeBytes(path, std::string(4096, 'Z'));
         fs::rename(path + ".keep", path + "-wal");
     }},
};

TEST(PrefStoreDamage, DamagedFileIsSetAsideAndAFreshStoreBegins) {
    hunt::Log::setQuiet(true);
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        ASSERT_TRUE(folder.ok());
        const std::string path = folder.file("prefs.sqlite");
        c.damage(path);
        // Read before the open, which moves the file away.
        const std::string damagedBytes = readBytes(path);
        // Drops whatever making the damage logged, so the single line expected below comes from
        // this open.
        hunt::Log::takeRecent();

        auto store = PrefStore::open(path);
        auto lines = hunt::Log::takeRecent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(path + ".damaged-1"), std::string::npos) << lines[0];
        EXPECT_EQ(readBytes(path + ".damaged-1"), damagedBytes);

        EXPECT_TRUE(store->persistent());
        // key0 comes from writeStore and Old from the leftover log case; finding either would mean
        // old data had leaked into the fresh store.
        EXPECT_FALSE(store->hasKey("key0"));
        EXPECT_FALSE(store->hasKey("Old"));
        store->setInt("Fresh", 42);
        // Closed first, because the assignment below would otherwise open the second store while
        // this one still held the file.
        store.reset();
        store = PrefStore::open(path);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("Fresh"), 42);
        EXPECT_FALSE(store->hasKey("Old"));
        EXPECT_TRUE(hunt::Log::takeRecent().empty());
    }
}

TEST(PrefStoreDamage, EachDamagedCopyGetsTheNextNumber) {
    hunt::Log::setQuiet(true);
    TestFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("prefs.sqlite");
    writeBytes(path, "first");
    // The returned store is a temporary, closed at the end of this statement, so the next write
    // replaces a file nobody has open.
    PrefStore::open(path);
    writeBytes(path, "second");
    PrefStore::open(path);
    EXPECT_EQ(readBytes(path + ".damaged-1"), "first");
    EXPECT_EQ(readBytes(path + ".damaged-2"), "second");
}

}  // namespace
