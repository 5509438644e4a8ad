#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace hunt {

// The game's key-value preferences: 32-bit integers and texts under text keys, kept in an SQLite
// file of the writable data folder. Reads come from a copy loaded at open and see every write at
// once. A write returns once it is a record in the store's log file beside it (one pwrite: it then
// survives a crash of the process); a thread of the store's own folds the log into the SQLite
// file and syncs it at least every second, so after a power loss the file is whole and only about
// the last second of writes may be missing. The writing thread never waits for SQLite, a
// checkpoint or a sync. The next open reads what the log holds beyond the file.
//
// A damaged file is set aside as "<file>.damaged-<N>" and a fresh store begins; so is anything
// that is no file (a folder, a FIFO, a dangling link) where the store or its log should be. When the file
// cannot be opened or a write fails (read-only folder, full disk), that is logged once and the
// store carries on from memory: reads still see the newest values, nothing more reaches the disk.
//
// One thread uses a store. The file is locked to it while it is open: a second store on the same
// file works from memory.
class PrefStore {
public:
    // Never returns null: on failure it logs and works from memory.
    static std::unique_ptr<PrefStore> open(const std::string& filePath);
    ~PrefStore();

    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Reading a key that holds the other type returns the default.
    // The setters answer whether the value reached the file. A key or text longer than
    // PrefFile::maxValueBytes is refused alone (false, nothing changes, the store stays on disk);
    // otherwise a value not saved is kept in memory (false too; lastError() says why).
    int getInt(std::string_view key, int defaultValue = 0) const;
    bool setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    bool setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;

    // False once the store has fallen back to memory.
    bool persistent() const;
    // Why the last refused or unsaved write did not reach the file.
    const std::string& lastError() const;
    const std::string& filePath() const;

private:
    struct Impl;
    explicit PrefStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace hunt
