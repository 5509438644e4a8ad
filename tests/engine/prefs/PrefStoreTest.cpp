/*
 * Checks the ordinary life of a store on disk: values are written, the store is destroyed, and a
 * second one opened on the same path has to return them. The inner scopes and reset() calls
 * matter, because only a closed and reopened store shows that the values come from the file and
 * not from memory. Background copying into the main file and the clean-up on closing are observed
 * from outside, through file sizes and the presence of side files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefFolder.h"
#include "engine/prefs/PrefStore.h"

using hunt::PrefStore;

namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    // The members are already initialised when this runs, so a folder that could not be made stops
    // the test before a store is opened on a bad path.
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        hunt::Log::setQuiet(true);
        hunt::Log::takeRecent();
    }
    TestFolder folder;
    // Has to stay below folder: members are initialised in the order of declaration, and this
    // initialiser calls folder.file().
    std::string path = folder.file("prefs.sqlite");
};

TEST_F(PrefStoreTest, ValuesOfBothTypesSurviveReopening) {
    {
        auto store = PrefStore::open(path);
        ASSERT_TRUE(store->persistent());
        store->setInt("Level", 3);
        store->setInt("Min", INT_MIN);
        store->setInt("Max", INT_MAX);
        store->setString("Name", "Ranger");
        store->setString("Empty", "");
        store->setString("Unicode", "Hirsch \xE2\x80\x94 \xE9\xB9\xBF");
        // The explicit length of 3 carries the text past its zero byte; a view made from the
        // literal alone would end after "a".
        store->setString("Nul", std::string_view("a\0b", 3));
        store->setInt("Level", 4);  // overwrite keeps one row
    }
    auto store = PrefStore::open(path);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("Level"), 4);
    EXPECT_EQ(store->getInt("Min"), INT_MIN);
    EXPECT_EQ(store->getInt("Max"), INT_MAX);
    EXPECT_EQ(store->getString("Name"), "Ranger");
    EXPECT_TRUE(store->hasKey("Empty"));
    // The default differs from the stored text, so an empty text that was stored can be told from
    // a missing key.
    EXPECT_EQ(store->getString("Empty", "default"), "");
    EXPECT_EQ(store->getString("Unicode"), "Hirsch \xE2\x80\x94 \xE9\xB9\xBF");
    EXPECT_EQ(store->getString("Nul"), std::string("a\0b", 3));
    EXPECT_TRUE(hunt::Log::takeRecent().empty());
}

TEST_F(PrefStoreTest, DefaultsForMissingKeysAndForTheOtherType) {
    auto store = PrefStore::open(path);
    store->setInt("Coins", 120);
    store->setString("Title", "12");
    EXPECT_FALSE(store->hasKey("Missing"));
    EXPECT_EQ(store->getInt("Missing", -7), -7);
    EXPECT_EQ(store->getString("Missing", "none"), "none");
    EXPECT_EQ(store->getString("Coins", "no text"), "no text");
    EXPECT_EQ(store->getInt("Title", 5), 5);  // a text that looks like a number is still a text

    // A write of the other type replaces the value and its type, and that is what is stored.
    store->setString("Coins", "many");
    store->setInt("Title", 9);
    // The old store has to be closed first. Assigning the result of open() directly would open the
    // second store while the first one still held the file.
    store.reset();
    store = PrefStore::open(path);
    EXPECT_EQ(store->getInt("Coins", -1), -1);
    EXPECT_EQ(store->getString("Coins"), "many");
    EXPECT_EQ(store->getInt("Title"), 9);
    EXPECT_EQ(store->getString("Title", "x"), "x");
}

TEST_F(PrefStoreTest, KeysAndTextsAreDataNotSql) {
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        auto store = PrefStore::open(path);
        store->setString(hostile, hostile + "\"");
        store->setInt("%_*?", 1);
        store->setInt("", 2);
    }
    auto store = PrefStore::open(path);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->getString(hostile), hostile + "\"");
    EXPECT_EQ(store->getInt("%_*?"), 1);
    EXPECT_EQ(store->getInt(""), 2);
    // "%" is a wildcard in SQL patterns, so this would be true if keys were matched with LIKE
    // instead of compared exactly.
    EXPECT_FALSE(store->hasKey("%"));
}

// The folder thread sleeps once writes have stopped for a while; the next write wakes it.
TEST_F(PrefStoreTest, BackgroundCheckpointCopiesTheLogIntoTheDatabase) {
    // Stays open until the last check, because closing a store also copies the log into the main
    // file and would hide whether the background thread did.
    auto store = PrefStore::open(path);
    auto before = std::filesystem::file_size(path);
    std::this_thread::sleep_for(hunt::PrefFolder::kIdleAfter + std::chrono::milliseconds(300));
    const std::string text(200, 'v');
    // 600 texts of 200 bytes make 120,000 bytes, so the main file can grow by the expected 100,000
    // only after most of them have been copied.
    for (int i = 0; i < 600; ++i) store->setString("key" + std::to_string(i), text);
    // Nothing in this thread checkpoints; only the background thread makes the main file grow.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(path) < before + 100'000 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(std::filesystem::file_size(path), before + 100'000);
}

TEST_F(PrefStoreTest, ClosingCheckpointsSoTheFileStandsAlone) {
    {
        auto store = PrefStore::open(path);
        for (int i = 0; i < 20; ++i) store->setInt("k" + std::to_string(i), i);
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-log1"));
    EXPECT_FALSE(std::filesystem::exists(path + "-log2"));
    // A copy of the main file alone holds everything.
    std::string copy = folder.file("copy.sqlite");
    std::filesystem::copy_file(path, copy);
    auto store = PrefStore::open(copy);
    EXPECT_EQ(store->getInt("k19"), 19);
}

}  // namespace
