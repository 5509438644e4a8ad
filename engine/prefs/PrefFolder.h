#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PrefLog.h"

namespace hunt {

class PrefFile;
class PrefLogWriter;

// Folds the preference log into the SQLite file on a thread of its own, so that the writing thread
// shares nothing with the database: no lock, no checkpoint, no sync. Every kPoll while writes come
// it reads the new records from the log file and writes them, with the last one's seq, in one
// transaction. It checkpoints (both files synced) at least every kDurableEvery, and before it
// empties a log file the writer has left, which it then hands back as the writer's next file.
// After kIdleAfter without writes it sleeps until the next one.
//
// The PrefFile is the thread's from construction until finish().
class PrefFolder {
public:
    static constexpr std::chrono::milliseconds kPoll{20};
    static constexpr std::chrono::milliseconds kDurableEvery{1000};
    static constexpr std::chrono::milliseconds kIdleAfter{1000};

    PrefFolder(PrefFile& file, PrefLogWriter& log);
    ~PrefFolder();  // finish()
    PrefFolder(const PrefFolder&) = delete;
    PrefFolder& operator=(const PrefFolder&) = delete;

    // The writer's, after each append: wakes the thread when it sleeps.
    void noteWrite();
    // True once folding has failed; error() then says why and the thread folds no more.
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    const std::string& error() const;
    // Stops the thread, then folds what it had not and checkpoints. True when every record
    // written is in the database and synced (the log files are then no longer needed).
    bool finish();

    // Counts for tests and benchmarks.
    int foldsRun() const { return folds_.load(); }

private:
    void run();
    bool step(bool last);
    bool foldUpTo(uint64_t written);
    bool readAt(off_t offset, size_t bytes);
    bool durable();
    bool fail(std::string why);

    PrefFile& file_;
    PrefLogWriter& log_;
    // The thread's reading place: the slot, the offset of the next record and its seq.
    int slot_ = 0;
    off_t offset_ = 0;
    uint64_t next_ = 1;
    // A slot the writer has left, emptied once its records (up to retireThrough_) are durable.
    int retiring_ = -1;
    uint64_t retireThrough_ = 0;
    uint64_t durableThrough_ = 0;
    std::chrono::steady_clock::time_point lastDurable_;
    std::string buffer_;  // bytes of the slot's file from bufferAt_
    off_t bufferAt_ = 0;
    std::vector<PrefLogRecord> records_;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool woken_ = false;
    std::atomic<bool> idle_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int> folds_{0};
    std::string error_;
};

}  // namespace hunt
