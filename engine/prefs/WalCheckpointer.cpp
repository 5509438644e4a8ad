/*
 * Runs passive SQLite checkpoints on a background thread. The writer counts its writes in
 * `pending_` and now and then wakes the thread, which otherwise wakes on a timer; the thread then
 * tops up the log's reserved disk room and checkpoints once a batch is full or the interval has
 * passed. `mutex_` guards `stopping_` and the wait, and the thread releases it during disk work.
 * The connection and log descriptor are set up before the thread starts and closed after it is
 * joined.
 */
#include "engine/prefs/WalCheckpointer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace hunt {

void WalCheckpointer::beforeFirstOpen() {
    // Refused (harmlessly) once SQLite is in use.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

WalCheckpointer::WalCheckpointer(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        Log::warning("preferences: no background checkpoints for " + path + ": " +
                     (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        // A failed open can still hand back a connection that must be closed; closing null does
        // nothing.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_wal_autocheckpoint(db_, 0);
    // A connection only attaches to the write-ahead log once it has read the database; until
    // then a checkpoint through it does nothing.
    if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        Log::warning("preferences: no background checkpoints for " + path + ": " +
                     sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // The log exists once a connection has read the database in WAL mode.
    logFd_ = ::open((path + "-wal").c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    reserveLogRoom();
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    stop();
}

void WalCheckpointer::noteWrite() {
    // fetch_add returns the old count, hence the + 1. Passing through the lock means the thread
    // has either not yet tested its condition or is already waiting, so the wake-up is not lost.
    if ((pending_.fetch_add(1, std::memory_order_relaxed) + 1) % kReserveEvery == 0) {
        { std::lock_guard lock(mutex_); }
        wake_.notify_one();
    }
}

void WalCheckpointer::requestStop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::stop() {
    // Each step leaves a state that a second call skips, so the destructor may follow an explicit
    // stop().
    requestStop();
    if (thread_.joinable()) thread_.join();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (logFd_ >= 0) ::close(logFd_);
    logFd_ = -1;
}

void WalCheckpointer::reserveLogRoom() {
    struct stat st {};
    if (logFd_ < 0 || fstat(logFd_, &st) != 0) return;
    // Room beyond the end is kept in steps, so most looks change nothing.
    if (reservedEnd_ - st.st_size >= kReserveAhead / 2) return;
    // Reached once less than 4 MiB of room is left: a log of 5 MiB reserved up to 8 gets room up
    // to 13.
    const long long end = st.st_size + kReserveAhead;
    if (fallocate(logFd_, FALLOC_FL_KEEP_SIZE, 0, end) != 0) {
        Log::info("preferences: no disk room can be reserved for the write-ahead log; writes make it grow");
        ::close(logFd_);
        logFd_ = -1;
        return;
    }
    reservedEnd_ = end;
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    int sinceCheckpoint = 0;
    auto lastCheckpoint = std::chrono::steady_clock::now();
    while (!stopping_) {
        wake_.wait_for(lock, kInterval, [this] { return stopping_ || pending_.load() >= kReserveEvery; });
        if (stopping_) break;
        sinceCheckpoint += pending_.exchange(0);
        // Writes from an earlier wake-up that ran no checkpoint still count, so a quiet interval
        // with some left over goes on to the test below.
        if (sinceCheckpoint == 0) continue;
        lock.unlock();
        reserveLogRoom();
        const auto now = std::chrono::steady_clock::now();
        if (sinceCheckpoint >= kBatch || now - lastCheckpoint >= kInterval) {
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            runs_.fetch_add(1);
            sinceCheckpoint = 0;
            lastCheckpoint = now;
        }
        lock.lock();
    }
}

}  // namespace hunt
