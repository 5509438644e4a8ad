/*
 * Forks a child that writes numbered preferences without end, kills it with SIGKILL, then reopens
 * the store and looks for every pair it reported. The child sends an index through the pipe only
 * after both writes of that round have returned, so each index received stands for two values that
 * must be found.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

using hunt::PrefStore;

namespace {

// The child writes until it is killed; every write it reported as returned must be on disk.
TEST(PrefStoreCrash, EveryReturnedWriteSurvivesSigkill) {
    TestFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("prefs.sqlite");
    hunt::Log::setQuiet(true);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto store = PrefStore::open(path);
        // _exit skips the destructors and exit handlers the child inherited from the test process.
        if (!store->persistent()) _exit(3);
        for (int i = 0;; ++i) {
            store->setInt("n" + std::to_string(i), i * 7);
            store->setString("s" + std::to_string(i), "value " + std::to_string(i));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // The parent must drop its own write end, or the read loop after the kill would never see end
    // of file.
    close(fds[1]);

    // Let it run past several background checkpoints, then kill it mid-stream.
    std::set<int> reported;
    int i = 0;
    while (reported.size() < 1500 && read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);
    // Indices still in the pipe were reported before the child died, so they are drained and
    // checked as well.
    kill(pid, SIGKILL);
    while (read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(reported.size(), 1500u);

    auto store = PrefStore::open(path);
    ASSERT_TRUE(store->persistent());
    int missing = 0;
    for (int n : reported) {
        if (store->getInt("n" + std::to_string(n), -1) != n * 7 ||
            store->getString("s" + std::to_string(n)) != "value " + std::to_string(n)) {
            ++missing;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << reported.size() << " reported writes";
}

}  // namespace
