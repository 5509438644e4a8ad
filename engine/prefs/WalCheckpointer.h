#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace hunt {

// Copies the write-ahead log of a preference file back into the database on a thread of its own,
// with its own connection, so the writing thread never waits for a checkpoint. Checkpoints are
// PASSIVE and never block the writer; one runs after a batch of writes or after an interval,
// whichever comes first.
//
// What a writer still met, and how it is kept from it:
// - While writes keep coming no checkpoint catches up with the log, so it cannot start over and
//   grows; growing allocated its blocks under the lock a checkpoint's sync holds. The thread keeps
//   disk room reserved ahead of the log's end (without changing its size), so appending never
//   allocates.
// - The first write after a complete checkpoint starts the log over and syncs its header: a large
//   batch makes that rare.
// - SQLite's allocation counters take one mutex for both threads: they are off (beforeFirstOpen).
class WalCheckpointer {
public:
    static constexpr int kBatch = 2048;
    static constexpr std::chrono::milliseconds kInterval{2000};
    // Writes between looks at the log's reserved room, and the room kept beyond its end.
    static constexpr int kReserveEvery = 256;
    static constexpr long long kReserveAhead = 8ll << 20;

    // Process-wide SQLite settings; has effect only before SQLite's first use in the process.
    static void beforeFirstOpen();

    // Opens its connection and starts the thread; started() is false when the file cannot be
    // opened a second time (the log then grows until the store closes).
    explicit WalCheckpointer(const std::string& path);
    ~WalCheckpointer();  // stop()
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool started() const { return thread_.joinable(); }
    // Called by the writer after each committed write; takes the lock once per kReserveEvery.
    void noteWrite();
    // Asks the thread to finish without waiting for it.
    void requestStop();
    // Stops and joins the thread and closes its connection.
    void stop();
    // Checkpoints run so far (for tests and benchmarks).
    int checkpointsRun() const { return runs_.load(); }

private:
    void run();
    void reserveLogRoom();

    sqlite3* db_ = nullptr;
    int logFd_ = -1;             // the write-ahead log, for reserving room only
    long long reservedEnd_ = 0;  // bytes of the log with disk room reserved
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<int> pending_{0};
    std::atomic<int> runs_{0};
};

}  // namespace hunt
