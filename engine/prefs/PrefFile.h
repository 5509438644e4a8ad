#pragma once
#include <cstdint>
#include <string>
#include <string_view>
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

// The SQLite file behind PrefStore: one table, one row per key. Opens in WAL mode with
// synchronous=NORMAL and automatic checkpoints off; the caller checkpoints. Keys and values are
// always bound parameters.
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

    // One transaction each. False on failure (see lastError()).
    bool writeInt(std::string_view key, int32_t value);
    bool writeText(std::string_view key, std::string_view value);
    // A passive checkpoint on this connection.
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
    bool write(std::string_view key, bool isText, int32_t number, std::string_view text);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string error_;
};

}  // namespace hunt
