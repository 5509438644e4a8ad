#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace hunt {

WalCheckpointer::WalCheckpointer(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        Log::warning("preferences: no background checkpoints for " + path + ": " +
                     (db_ ? sqlite3_errmsg(db_) : "out of memory"));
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
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    stop();
}

void WalCheckpointer::noteWrite() {
    if (pending_.fetch_add(1, std::memory_order_relaxed) + 1 == kBatch) {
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
    requestStop();
    if (thread_.joinable()) thread_.join();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, kInterval, [this] { return stopping_ || pending_.load() >= kBatch; });
        if (stopping_) break;
        if (pending_.exchange(0) == 0) continue;
        lock.unlock();
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        runs_.fetch_add(1);
        lock.lock();
    }
}

}  // namespace hunt
