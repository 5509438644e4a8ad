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
// with its own connection, so the writing thread never waits for a checkpoint. Wakes after a batch
// of writes or after an interval, whichever comes first; checkpoints are PASSIVE and never block
// the writer.
class WalCheckpointer {
public:
    static constexpr int kBatch = 256;
    static constexpr std::chrono::milliseconds kInterval{2000};

    // Opens its connection and starts the thread; started() is false when the file cannot be
    // opened a second time (the log then grows until the store closes).
    explicit WalCheckpointer(const std::string& path);
    ~WalCheckpointer();  // stop()
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool started() const { return thread_.joinable(); }
    // Called by the writer after each committed write; takes the lock only once per batch.
    void noteWrite();
    // Asks the thread to finish without waiting for it.
    void requestStop();
    // Stops and joins the thread and closes its connection.
    void stop();
    // Checkpoints run so far (for tests and benchmarks).
    int checkpointsRun() const { return runs_.load(); }

private:
    void run();

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<int> pending_{0};
    std::atomic<int> runs_{0};
};

}  // namespace hunt
