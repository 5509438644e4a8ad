#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hunt {

// One stored preference as it sits in the file.
struct PrefRow {
    std::string key;
    bool isText = false;
    int32_t number = 0;
    std::string text;
};

struct PrefLogRecord;

// The SQLite file behind PrefStore: one table, one row per key, and the number of the last write of
// the preference log folded into it (log_state). Opens in WAL mode with synchronous=NORMAL,
// automatic checkpoints off (the caller checkpoints) and the file locked to this connection for as
// long as it is open (EXCLUSIVE locking: no shared-memory index; a second opener finds it busy).
// Keys and values are always bound parameters.
class PrefFile {
public:
    enum class Status {
        Ok,           // open for writing, rows loaded
        Damaged,      // not a database, corrupt, or someone else's schema: set it aside
        Unavailable,  // cannot be opened or written here (read-only, missing folder, I/O error)
    };

    PrefFile() = default;
    ~PrefFile();
    PrefFile(const PrefFile&) = delete;
    PrefFile& operator=(const PrefFile&) = delete;

    // Opens (creating when missing), checks the file and appends every stored row to rows.
    // On Unavailable the file may still have been readable: rows then holds what it had.
    Status open(const std::string& path, std::vector<PrefRow>& rows);
    // Reads the rows of a file that cannot be written, without touching it. False when unreadable.
    static bool readOnly(const std::string& path, std::vector<PrefRow>& rows);

    // The seq of the last log record folded into the file (0: none yet).
    uint64_t folded() const { return folded_; }
    // Writes the records' rows and through as the folded seq, in one transaction. False on
    // failure (see lastError()), and nothing of it is written.
    bool fold(const std::vector<PrefLogRecord>& records, uint64_t through);
    // Copies the write-ahead log into the file, both synced: what was folded survives a power
    // loss. False when it could not complete.
    bool checkpoint();
    void close();

    bool isOpen() const { return db_ != nullptr; }
    // True when nothing stands at path, or a regular file (through any links) does.
    static bool regularOrMissing(const std::string& path);
    // A longer key or text is refused by the write alone.
    static constexpr size_t maxValueBytes = 64u << 20;
    const std::string& lastError() const { return error_; }

private:
    Status prepare(std::vector<PrefRow>& rows);
    Status fail(const char* what);
    Status damaged();
    bool write(const PrefRow& row);
    Status prepareLogState();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* setFolded_ = nullptr;
    uint64_t folded_ = 0;
    std::string error_;
};

}  // namespace hunt
