/*
 * Drives PrefStore into places where it cannot save: a path that cannot exist, an empty path, a
 * read-only folder and a file-size limit. In each case the store has to keep answering reads with
 * the newest values while persistent() turns false. The log is a shared buffer that takeRecent()
 * hands over and empties, so tests that count lines drain it just before the step they measure.
 * The last test does its writing in a forked child and judges it by the text sent back through a
 * pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

using hunt::PrefStore;
namespace fs = std::filesystem;

namespace {

// Counts lines that contain the text, not occurrences: each line adds 0 or 1, even if the text is
// in it twice.
int countLines(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

// Root ignores permissions, so an unwritable place is made here as a path whose parent is a
// regular file: the store cannot be created at all.
TEST(PrefStoreFallback, UnopenablePathWorksFromMemory) {
    hunt::Log::setQuiet(true);
    TestFolder folder;
    ASSERT_TRUE(folder.ok());
    writeBytes(folder.file("plain-file"), "x");
    const std::string path = folder.file("plain-file/prefs.sqlite");
    hunt::Log::takeRecent();

    auto store = PrefStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->persistent());
    store->setInt("Level", 2);
    store->setString("Name", "a");
    store->setInt("Level", 5);
    EXPECT_EQ(store->getInt("Level"), 5);
    EXPECT_EQ(store->getString("Name"), "a");
    auto lines = hunt::Log::takeRecent();
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(countLines(lines, "in memory"), 1);
    EXPECT_FALSE(fs::exists(folder.file("plain-file.damaged-1")));
}

TEST(PrefStoreFallback, NoFileAtAllWorksFromMemory) {
    hunt::Log::setQuiet(true);
    auto store = PrefStore::open("");
    EXPECT_FALSE(store->persistent());
    store->setInt("a", 1);
    EXPECT_EQ(store->getInt("a"), 1);
}

// A real read-only folder; only meaningful when not running as root.
TEST(PrefStoreFallback, ReadOnlyFolderKeepsStoredValuesAndNewOnesInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    hunt::Log::setQuiet(true);
    TestFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("prefs.sqlite");
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its bytes are taken for the later comparison.
    PrefStore::open(path)->setInt("Level", 3);
    const std::string bytes = readBytes(path);
    // 0555 leaves reading and searching but no writing, so the file can be opened for reading
    // while nothing can be created beside it. TestFolder's destructor adds the owner's rights
    // again before deleting.
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    hunt::Log::takeRecent();

    auto store = PrefStore::open(path);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("Level"), 3);
    store->setInt("Level", 4);
    EXPECT_EQ(store->getInt("Level"), 4);
    // Closing comes before the checks so that they also cover what closing might log or write.
    store.reset();
    EXPECT_EQ(countLines(hunt::Log::takeRecent(), "in memory"), 1);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

// A full disk, made real with a file-size limit in a child process: writes past it fail in the
// kernel (EFBIG), the store logs once and carries on from memory.
TEST(PrefStoreFallback, FailingWriteIsLoggedOnceAndReadsSeeNewestValues) {
    hunt::Log::setQuiet(true);
    TestFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("prefs.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The file-size limit holds for a whole process, so it is confined to a child. The child opens
    // its store after the fork, so no open database is carried across.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // Sends the verdict and ends the child at once, so the first report is the only one. _exit
        // runs no destructors: the child neither deletes the folder the parent still needs nor
        // closes its store.
        auto report = [&](const std::string& text) {
            (void)!write(fds[1], text.data(), text.size());
            _exit(0);
        };
        auto store = PrefStore::open(path);
        store->setInt("Before", 1);
        hunt::Log::takeRecent();
        // SIGXFSZ ends the process by default; when it is ignored, the write returns an error that
        // the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fs::file_size(path + "-wal") + 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) report("setrlimit failed");
        const std::string big(4000, 'b');
        int i = 0;
        // Stops once the store is no longer persistent; i then counts the texts handed over,
        // including the one that ended saving. If i is 20, the numbers below go to k20 to k69.
        for (; i < 2000 && store->persistent(); ++i) store->setString("k" + std::to_string(i), big);
        if (store->persistent()) report("no write failed");
        for (int j = i; j < i + 50; ++j) store->setInt("k" + std::to_string(j), j);
        store->setInt("Before", 2);
        for (int j = 0; j < i; ++j) {
            if (store->getString("k" + std::to_string(j)) != big) report("lost an in-memory text");
        }
        for (int j = i; j < i + 50; ++j) {
            if (store->getInt("k" + std::to_string(j)) != j) report("lost an in-memory number");
        }
        if (store->getInt("Before") != 2) report("stale value");
        auto lines = hunt::Log::takeRecent();
        if (lines.size() != 1 || countLines(lines, "could not save") != 1) {
            report("expected one log line, got " + std::to_string(lines.size()));
        }
        report("ok " + std::to_string(i));
    }
    // The parent has to close its own copy of the write end, or read() would never see the end of
    // the pipe and the loop would hang.
    close(fds[1]);
    std::string answer;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(answer.substr(0, 3), "ok ") << answer;

    // What was saved before the disk filled is still there, and the file is usable again.
    auto store = PrefStore::open(path);
    EXPECT_TRUE(store->persistent());
    // The value is 1 and not 2, because the child wrote 2 only after saving had stopped.
    EXPECT_EQ(store->getInt("Before"), 1);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

}  // namespace
