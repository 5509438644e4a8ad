#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "TestFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefLog.h"
#include "engine/prefs/PrefLogWriter.h"
#include "engine/prefs/PrefStore.h"

using hunt::PrefStore;
namespace fs = std::filesystem;

namespace {

// Runs work in a child process that then kills itself with the store work left open, as a crash
// would.
void runAndKill(const std::function<std::unique_ptr<PrefStore>()>& work) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto open = work();
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

std::string record(uint64_t seq, const std::string& key, int32_t value) {
    std::string bytes;
    hunt::PrefLog::encode(bytes, seq, key, false, value, {});
    return bytes;
}

class PrefLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        hunt::Log::setQuiet(true);
        hunt::Log::takeRecent();
    }
    // What the SQLite file holds by itself, without the log.
    uint64_t foldedInFile(std::vector<hunt::PrefRow>* rows = nullptr) {
        hunt::PrefFile file;
        std::vector<hunt::PrefRow> found;
        EXPECT_EQ(file.open(path, found), hunt::PrefFile::Status::Ok) << file.lastError();
        if (rows) *rows = found;
        return file.folded();
    }
    TestFolder folder;
    std::string path = folder.file("prefs.sqlite");
};

// A write returns once it is in the log; the folder thread puts it in the file a little later. A
// crash in between loses nothing: the next start reads it from the log.
TEST_F(PrefLogTest, AWriteKilledBeforeItsFoldIsReadFromTheLog) {
    runAndKill([&] {
        auto store = PrefStore::open(path);
        if (!store->persistent()) _exit(3);
        for (int i = 0; i < 50; ++i) store->setInt("k" + std::to_string(i), i * 3);
        store->setString("Name", "Ranger");
        return store;
    });
    EXPECT_LT(foldedInFile(), 51u) << "the last write should not have been folded yet";

    auto store = PrefStore::open(path);
    ASSERT_TRUE(store->persistent());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store->getInt("k" + std::to_string(i), -1), i * 3) << i;
    EXPECT_EQ(store->getString("Name"), "Ranger");
    EXPECT_TRUE(hunt::Log::takeRecent().empty());
    store.reset();
    EXPECT_EQ(foldedInFile(), 51u);
}

// Writes go on in the other log file once one is full and the folder has emptied that one; after
// several turns and a crash every last value is there.
TEST_F(PrefLogTest, TheTwoLogFilesTakeTurnsAndACrashAfterwardsLosesNothing) {
    constexpr int kRounds = 5, kPerRound = 8000, kKeys = 100;
    runAndKill([&] {
        auto store = PrefStore::open(path);
        if (!store->persistent()) _exit(3);
        for (int round = 0, i = 0; round < kRounds; ++round) {
            for (int n = 0; n < kPerRound; ++n, ++i)
                store->setString("k" + std::to_string(i % kKeys), "value-" + std::to_string(i));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return store;
    });
    // What is left in the logs is the last turns' writes, in files no larger than the room
    // reserved for them.
    size_t left = 0;
    uint64_t firstLeft = 0;
    for (const char* suffix : {"-log1", "-log2"}) {
        std::string error;
        std::string bytes;
        ASSERT_TRUE(hunt::readRegularFile(path + suffix, 64 << 20, bytes, error)) << error;
        EXPECT_LE(bytes.size(), static_cast<size_t>(hunt::PrefLogWriter::kReserveBytes));
        hunt::PrefLog::Scan scan = hunt::PrefLog::scan(bytes);
        EXPECT_EQ(scan.damagedBytes, 0u) << suffix;
        left += scan.records.size();
        if (!scan.records.empty() && (firstLeft == 0 || scan.records.front().seq < firstLeft))
            firstLeft = scan.records.front().seq;
    }
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, static_cast<size_t>(kRounds * kPerRound / 2));
    EXPECT_GT(firstLeft, static_cast<uint64_t>(kPerRound));

    auto store = PrefStore::open(path);
    ASSERT_TRUE(store->persistent());
    for (int k = 0; k < kKeys; ++k) {
        const int last = kRounds * kPerRound - kKeys + k;
        EXPECT_EQ(store->getString("k" + std::to_string(k)), "value-" + std::to_string(last));
    }
    EXPECT_TRUE(hunt::Log::takeRecent().empty());
}

struct LogCase {
    const char* name;
    std::string log;                 // the first log file as left beside the store
    std::vector<int> kept;           // of k1, k2, k3
    const char* line;                // in the one log line, or null for none
    bool setAside;                   // the log file is moved aside
};

// A store whose file folded nothing, beside a log of three writes (k1, k2, k3) in various states.
TEST_F(PrefLogTest, ALogIsReadUpToItsDamageAndWhatIsNoLogIsSetAside) {
    const std::string header(hunt::PrefLog::header());
    const std::string r1 = record(1, "k1", 1), r2 = record(2, "k2", 2), r3 = record(3, "k3", 3);
    std::string flipped = r3;
    flipped.back() ^= 0x40;
    const LogCase cases[] = {
        {"whole, zeros after it", header + r1 + r2 + r3 + std::string(100, '\0'), {1, 2, 3}, nullptr, false},
        {"the last record cut short", header + r1 + r2 + r3.substr(0, r3.size() - 3), {1, 2}, "damaged bytes", false},
        {"the last record's checksum wrong", header + r1 + r2 + flipped, {1, 2}, "damaged bytes", false},
        {"bytes after the end", header + r1 + r2 + r3 + std::string(9, '\0') + "junk", {1, 2, 3}, "damaged bytes", false},
        {"a record out of order", header + r1 + r3, {1}, "damaged bytes", false},
        {"no log at all", "Level=3\nName=Ranger\n", {}, "is not a preference log", true},
        {"writes that do not follow the store",
         header + record(5, "k1", 1) + record(6, "k2", 2) + record(7, "k3", 3), {}, "do not follow", true},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path() + "/case");
        fs::create_directories(folder.path() + "/case");
        path = folder.file("case/prefs.sqlite");
        PrefStore::open(path).reset();
        writeBytes(path + "-log1", c.log);
        hunt::Log::takeRecent();

        auto store = PrefStore::open(path);
        ASSERT_TRUE(store->persistent());
        for (int k = 1; k <= 3; ++k) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), k) != c.kept.end();
            EXPECT_EQ(store->getInt("k" + std::to_string(k), -1), kept ? k : -1) << "k" << k;
        }
        auto lines = hunt::Log::takeRecent();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(path + "-log1"), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        }
        EXPECT_EQ(fs::exists(path + ".damaged-1-log1"), c.setAside);

        // The store goes on saving, and the refused writes do not come back.
        EXPECT_TRUE(store->setInt("After", 4));
        store.reset();
        store = PrefStore::open(path);
        EXPECT_EQ(store->getInt("After"), 4);
        EXPECT_EQ(store->hasKey("k3"), std::find(c.kept.begin(), c.kept.end(), 3) != c.kept.end());
        EXPECT_TRUE(hunt::Log::takeRecent().empty());
    }
}

// Records the file has already folded are not read again: a log left as a power loss may leave it
// (its first pages from before the last fold) cannot take a value back to an older one.
TEST_F(PrefLogTest, RecordsTheFileHasFoldedAreNotReadAgain) {
    {
        auto store = PrefStore::open(path);
        store->setInt("k1", 10);
        store->setInt("k2", 20);
    }
    ASSERT_EQ(foldedInFile(), 2u);
    writeBytes(path + "-log1", std::string(hunt::PrefLog::header()) + record(1, "k1", 1) +
                                   record(2, "k2", 2) + record(3, "k3", 3));
    auto store = PrefStore::open(path);
    EXPECT_EQ(store->getInt("k1"), 10);
    EXPECT_EQ(store->getInt("k2"), 20);
    EXPECT_EQ(store->getInt("k3"), 3);
    EXPECT_TRUE(hunt::Log::takeRecent().empty());
}

// The file is locked to the store that has it open: a second one works from memory and says so,
// and the first goes on saving.
TEST_F(PrefLogTest, ASecondStoreOnTheSameFileWorksFromMemory) {
    auto first = PrefStore::open(path);
    ASSERT_TRUE(first->persistent());
    auto second = PrefStore::open(path);
    EXPECT_FALSE(second->persistent());
    EXPECT_FALSE(second->setInt("Coins", 1));
    auto lines = hunt::Log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("in memory"), std::string::npos) << lines[0];
    EXPECT_TRUE(first->setInt("Coins", 2));
    second.reset();
    first.reset();
    EXPECT_EQ(PrefStore::open(path)->getInt("Coins"), 2);
}

}  // namespace
