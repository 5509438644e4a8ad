#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace hunt {

// The writing end of the preference log: two files beside the store ("<store>-log1" and
// "<store>-log2"), written one at a time. A write is one pwrite() into room reserved ahead, so it
// never grows the file, takes no lock and waits for no sync. Once the file in use passes kSwitchAt
// bytes the writer goes on in the other file, as soon as the folder (PrefFolder) has folded all
// of that one into the database and emptied it.
//
// append() and close() belong to the writing thread; the calls under "the folder's" are safe
// from the folder's thread.
class PrefLogWriter {
public:
    static constexpr off_t kSwitchAt = 256 << 10;
    static constexpr off_t kReserveBytes = 1 << 20;

    static std::string slotPath(const std::string& storePath, int slot);

    PrefLogWriter() = default;
    ~PrefLogWriter();
    PrefLogWriter(const PrefLogWriter&) = delete;
    PrefLogWriter& operator=(const PrefLogWriter&) = delete;

    // Makes both files empty logs (whatever they held) and starts numbering at firstSeq.
    bool open(const std::string& storePath, uint64_t firstSeq);
    // One record in the file in use; false on failure (error()).
    bool append(std::string_view key, bool isText, int32_t number, std::string_view text);
    void close();
    // Removes both files (after close, once everything is in the database).
    void remove();
    const std::string& error() const { return error_; }

    // Empties a log file and reserves room in it: header, zeros, synced.
    static bool reset(int fd, std::string& error);
    // The same for a file that is new: nothing to sync.
    static bool start(int fd, std::string& error);

    // The folder's:
    uint64_t written() const { return written_.load(std::memory_order_acquire); }
    // The seq of the first record in the slot's file since it was last emptied (0: none).
    uint64_t firstSeq(int slot) const { return firstSeq_[slot].load(std::memory_order_acquire); }
    int fd(int slot) const { return fds_[slot]; }
    // The slot's file is emptied: the writer may switch to it.
    void spareIsEmpty() { spareReady_.store(true, std::memory_order_release); }

private:
    std::string storePath_;
    int fds_[2] = {-1, -1};
    int current_ = 0;
    off_t offset_ = 0;
    uint64_t nextSeq_ = 1;
    std::string record_;  // reused, so a write allocates nothing once warm
    std::string error_;
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> firstSeq_[2] = {0, 0};
    std::atomic<bool> spareReady_{false};
};

}  // namespace hunt
