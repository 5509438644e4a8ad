/*
 * Plants folders, FIFOs and dangling links at the paths a store uses and checks that opening moves
 * them aside and that saving still works. The first test takes a table of cases through the same
 * steps: plant the object, write through a store, then reopen it twice. The other two tests cover
 * writes that return false: a text over the size limit, which leaves the store on disk, and a
 * number in a store opened without a path, which can still be read back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefStore.h"

using hunt::PrefStore;
namespace fs = std::filesystem;

namespace {

struct OddCase {
    const char* name;
    // The suffixes "-log1" and "-log2" are used here too, for the two write logs.
    const char* where;  // "", "-wal" or "-shm" after the store's name
    std::function<void(const std::string&)> make;
};

// Something that is no file where the store or its log should be: the store sets it aside and
// saves again, in this session and the next.
TEST(PrefStoreOddFile, WhatIsNoFileIsSetAsideAndTheNextWriteIsSaved) {
    hunt::Log::setQuiet(true);
    const OddCase cases[] = {
        {"folder as the store", "", [](const std::string& p) { fs::create_directories(p + "/x"); }},
        {"dangling link as the store", "", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
        {"FIFO as the store", "", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"folder as the log", "-wal", [](const std::string& p) { fs::create_directories(p); }},
        {"FIFO as the log", "-wal", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"dangling link as the log", "-wal", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
        {"folder as the shared memory", "-shm", [](const std::string& p) { fs::create_directories(p); }},
        {"FIFO as the write log", "-log1", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"folder as the second write log", "-log2", [](const std::string& p) { fs::create_directories(p); }},
    };
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        ASSERT_TRUE(folder.ok());
        const std::string path = folder.file("prefs.sqlite");
        // With an empty suffix no store is made first, since the planted object has to take the
        // store's own path. Otherwise the temporary store is already closed when the object is
        // planted.
        if (*c.where) PrefStore::open(path)->setInt("Kept", 7);  // a good store beside an odd log
        c.make(path + c.where);
        alarm(10);  // a blocking open would hang here: end the test instead
        {
            auto store = PrefStore::open(path);
            EXPECT_TRUE(store->persistent());
            if (*c.where) {
                EXPECT_EQ(store->getInt("Kept"), 7);
            }
            EXPECT_TRUE(store->setInt("Coins", 5));
        }
        // The first reopening shows that the write reached the disk, the second that opening and
        // closing once more does not lose it.
        for (int session = 0; session < 2; ++session) {
            auto store = PrefStore::open(path);
            EXPECT_TRUE(store->persistent());
            EXPECT_EQ(store->getInt("Coins"), 5);
        }
        // Cancels the pending alarm, which would otherwise end the process during a later case or
        // test.
        alarm(0);
        // symlink_status() looks at the link itself; a plain exists() follows a dangling link and
        // reports false. The suffix comes last in the new name, as in prefs.sqlite.damaged-1-wal.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".damaged-1" + c.where)));
    }
}

TEST(PrefStoreOddFile, ATextOverTheLimitIsRefusedAloneAndTheStoreStaysOnDisk) {
    hunt::Log::setQuiet(true);
    TestFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("prefs.sqlite");
    {
        auto store = PrefStore::open(path);
        store->setString("Name", "short");
        // One byte over the limit is enough for a refusal, and the earlier text has to survive
        // both here and after reopening.
        EXPECT_FALSE(store->setString("Name", std::string(hunt::PrefFile::maxValueBytes + 1, 'x')));
        EXPECT_NE(store->lastError().find("longer than"), std::string::npos) << store->lastError();
        EXPECT_EQ(store->getString("Name"), "short");
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->setInt("Coins", 9));
    }
    auto store = PrefStore::open(path);
    EXPECT_EQ(store->getString("Name"), "short");
    EXPECT_EQ(store->getInt("Coins"), 9);
}

TEST(PrefStoreOddFile, AStoreInMemorySaysSo) {
    hunt::Log::setQuiet(true);
    auto store = PrefStore::open("");
    // The result false means "not saved", not "not set": the value can still be read.
    EXPECT_FALSE(store->setInt("Coins", 1));
    EXPECT_EQ(store->getInt("Coins"), 1);
    EXPECT_NE(store->lastError().find("kept in memory only"), std::string::npos) << store->lastError();
}

}  // namespace
