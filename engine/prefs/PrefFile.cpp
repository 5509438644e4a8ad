/*
 * Keeps typed key/value rows in an SQLite database, together with the number of the last log
 * record merged into them. open() decides whether the file can be used: it looks at the path, then
 * prepare() locks and checks the database, adds absent tables, turns on write-ahead logging, loads
 * the rows and prepares the two write statements. After a successful open(), fold() commits
 * batches of records and checkpoint() makes them durable, until close() drops the connection and
 * its statements. Failures during opening are sorted into damage and mere unavailability, with the
 * reason kept in error_.
 */
#include "engine/prefs/PrefFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/core/FileRead.h"
#include "engine/prefs/PrefLog.h"

namespace hunt {
namespace {

// These numbers are stored in the type column and repeated in the CHECK of kCreateTable.
// loadRows() skips a row whose type is neither, so changing them would hide rows already stored.
constexpr int kTypeInt = 1;
constexpr int kTypeText = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (1, 2)),"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID";

// Two statements, so this text needs sqlite3_exec(): sqlite3_prepare_v2() compiles just the first
// of them. The CHECK on id keeps the table to a single row, and folded starts at 0, before the
// first record.
constexpr const char* kCreateLogState =
    "CREATE TABLE log_state (id INTEGER PRIMARY KEY CHECK (id = 0), folded INTEGER NOT NULL);"
    "INSERT INTO log_state VALUES (0, 0)";

// A conflict replaces both value columns, not just the one in use, so a key that changes from
// integer to text keeps no stale number.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (key) DO UPDATE SET"
    " type = excluded.type, int_value = excluded.int_value, text_value = excluded.text_value";

// Extended result codes carry the primary code in their low byte. SQLITE_CORRUPT_INDEX is 779, for
// example, and 779 & 0xff gives 11, which is SQLITE_CORRUPT.
bool isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The text is fetched before its length, because fetching may convert the value and the byte count
// must describe the converted form. Taking the length from SQLite keeps embedded zero bytes; a
// NULL column becomes an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

// Runs a statement that returns at most one interesting text (a pragma's answer).
// Returns the SQLite result code; the first column of the first row goes to answer.
int queryText(sqlite3* db, const char* sql, std::string* answer) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (answer) *answer = columnText(stmt, 0);
        // The statement is stepped to its end, since an error may still come after the first row
        // and a statement that writes has to run to completion.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Column names of a table in order; empty when it does not exist.
int tableColumns(sqlite3* db, const char* table, std::vector<std::string>& columns) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) columns.push_back(columnText(stmt, 1));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Appends to rows and leaves there what it read before an error; whether to keep such a partial
// result is up to the caller. Rows with an unknown type or an integer outside 32 bits are skipped
// without failing the load.
int loadRows(sqlite3* db, std::vector<PrefRow>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs", -1, &stmt,
                                nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        PrefRow row;
        row.key = columnText(stmt, 0);
        int type = sqlite3_column_int(stmt, 1);
        if (type == kTypeInt) {
            sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
            if (value < INT32_MIN || value > INT32_MAX) continue;  // not a value we wrote
            row.number = static_cast<int32_t>(value);
        } else if (type == kTypeText) {
            row.isText = true;
            row.text = columnText(stmt, 3);
        } else {
            continue;
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An SQLite URI naming the file, with the characters a URI treats specially escaped.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    // Unsigned bytes matter here: a signed char from 0x80 up would be negative and index outside
    // hex. A '?' (0x3f) becomes "%3F", so "/p/a?b" with the query "immutable=1" gives
    // "file:/p/a%3Fb?immutable=1".
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

}  // namespace

bool PrefFile::regularOrMissing(const std::string& path) {
    std::error_code ec;
    // symlink_status() does not follow links, so a dangling link counts as present here and is
    // then refused by status(), which follows it. An error at this point returns true and leaves
    // the report to the attempt to open.
    const auto link = std::filesystem::symlink_status(path, ec);
    if (ec || link.type() == std::filesystem::file_type::not_found) return true;
    return std::filesystem::is_regular_file(std::filesystem::status(path, ec));
}

PrefFile::~PrefFile() {
    close();
}

PrefFile::Status PrefFile::open(const std::string& path, std::vector<PrefRow>& rows) {
    close();
    error_.clear();
    // An absolute name can never be read as a URI or as SQLite's special ":memory:".
    std::error_code ec;
    std::string name = std::filesystem::absolute(path, ec).string();
    if (ec) name = path;
    if (!regularOrMissing(name)) {
        // A folder, a FIFO or a dangling link where the store should be can never be opened.
        error_ = "not a regular file";
        return Status::Damaged;
    }
    // NOMUTEX leaves out the connection's own lock, so two threads must not use this object at the
    // same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and fail() needs it to read
        // the error. A null handle means that not even the handle could be allocated.
        if (!db_) {
            error_ = "out of memory opening the file";
            return Status::Unavailable;
        }
        return fail("cannot open the file");
    }
    sqlite3_extended_result_codes(db_, 1);
    // Asked for read-write access, SQLite may still open a write-protected file for reading. The
    // rows are then loaded as far as possible, without the checks of prepare(), and are kept
    // despite the Unavailable result.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        loadRows(db_, rows);
        error_ = "the file is read-only";
        return Status::Unavailable;
    }
    Status status = prepare(rows);
    if (status != Status::Ok) rows.clear();
    return status;
}

// The order matters: the lock comes before the first read, the integrity and schema checks come
// before tables are created or the journal mode is changed, and the write statements come last,
// when both tables are known to exist.
PrefFile::Status PrefFile::prepare(std::vector<PrefRow>& rows) {
    sqlite3_busy_timeout(db_, 250);
    std::string answer;
    // Before the first read, so that the log's index lives in this connection's memory.
    if (queryText(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr) != SQLITE_OK)
        return fail("cannot lock the file");
    if (queryText(db_, "PRAGMA quick_check", &answer) != SQLITE_OK) return fail("cannot read");
    // quick_check answers with the single row "ok" or with rows describing problems. queryText()
    // keeps the first row, which is enough to tell the two apart and to name one problem.
    if (answer != "ok") {
        error_ = "integrity check failed: " + answer;
        return damaged();
    }
    std::vector<std::string> columns;
    if (tableColumns(db_, "prefs", columns) != SQLITE_OK) return fail("cannot read the schema");
    if (columns.empty()) {
        std::string tables;
        if (queryText(db_, "SELECT count(*) FROM sqlite_master", &tables) != SQLITE_OK) {
            return fail("cannot read the schema");
        }
        // Without a prefs table the file is accepted only if its schema is empty, as in a file
        // just created. Otherwise it belongs to something else, and no table is added to it.
        if (tables != "0") {
            error_ = "the database holds other tables and no preferences";
            return damaged();
        }
        if (queryText(db_, kCreateTable, nullptr) != SQLITE_OK)
            return fail("cannot create the table");
    } else if (columns != std::vector<std::string>{"key", "type", "int_value", "text_value"}) {
        error_ = "the preferences table has other columns";
        return damaged();
    }
    if (queryText(db_, "PRAGMA journal_mode=WAL", &answer) != SQLITE_OK) {
        return fail("cannot switch to write-ahead logging");
    }
    if (answer != "wal") {
        error_ = "write-ahead logging is not available (journal mode " + answer + ")";
        return Status::Unavailable;
    }
    if (queryText(db_, "PRAGMA synchronous=NORMAL", nullptr) != SQLITE_OK) {
        return fail("cannot set the sync mode");
    }
    // Checkpoints come when the folder asks for them.
    sqlite3_wal_autocheckpoint(db_, 0);
    if (Status status = prepareLogState(); status != Status::Ok) return status;
    if (loadRows(db_, rows) != SQLITE_OK) return fail("cannot read the preferences");
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, "UPDATE log_state SET folded = ?1 WHERE id = 0", -1,
                           SQLITE_PREPARE_PERSISTENT, &setFolded_, nullptr) != SQLITE_OK) {
        return fail("cannot prepare the write");
    }
    return Status::Ok;
}

// A database that has prefs but no log_state gets the table here, starting at 0. On success
// folded_ holds the stored number.
PrefFile::Status PrefFile::prepareLogState() {
    std::vector<std::string> columns;
    if (tableColumns(db_, "log_state", columns) != SQLITE_OK) return fail("cannot read the schema");
    if (columns.empty()) {
        if (sqlite3_exec(db_, kCreateLogState, nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail("cannot create the log state");
    } else if (columns != std::vector<std::string>{"id", "folded"}) {
        error_ = "the log state table has other columns";
        return damaged();
    }
    std::string answer;
    if (queryText(db_, "SELECT folded FROM log_state WHERE id = 0", &answer) != SQLITE_OK)
        return fail("cannot read the log state");
    char* end = nullptr;
    errno = 0;
    const unsigned long long folded = std::strtoull(answer.c_str(), &end, 10);
    // strtoull() alone would accept leading spaces and a sign, turning "-1" into a huge number, so
    // the first character must be a digit. The test of end refuses "12x", and errno catches a
    // number too large for the type.
    if (answer.empty() || answer[0] < '0' || answer[0] > '9' || *end != '\0' || errno != 0) {
        error_ = "the log state holds no record number";
        return damaged();
    }
    folded_ = folded;
    return Status::Ok;
}

// Must directly follow the failed call, because another SQLite call on db_ could replace the code
// and message read here. The text is saved before damaged() makes a call of its own.
PrefFile::Status PrefFile::fail(const char* what) {
    int code = sqlite3_extended_errcode(db_);
    error_ = std::string(what) + ": " + sqlite3_errmsg(db_);
    return isDamageCode(code) ? damaged() : Status::Unavailable;
}

// Callers set error_ beforehand; this chooses the status and prepares the connection for closing.
PrefFile::Status PrefFile::damaged() {
    // Closing must not checkpoint a leftover log into a damaged file: it is kept as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return Status::Damaged;
}

bool PrefFile::readOnly(const std::string& path, std::vector<PrefRow>& rows) {
    std::error_code ec;
    std::string name = std::filesystem::absolute(path, ec).string();
    if (ec || !isRegularFile(name)) return false;  // opening a FIFO to read would block
    sqlite3* db = nullptr;
    // immutable: no locks, no -shm file, nothing written beside the file.
    int rc = sqlite3_open_v2(fileUri(name, "immutable=1").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool ok = rc == SQLITE_OK && loadRows(db, rows) == SQLITE_OK;
    // SQLite wants a handle closed even after a failed open, and closing a null handle does
    // nothing.
    sqlite3_close(db);
    return ok;
}

// Must run inside the transaction that fold() opens. SQLITE_STATIC makes SQLite use the row's own
// bytes, so row has to stay unchanged until the step is done. The reset keeps the old bindings,
// but the next call binds all four parameters again before stepping.
bool PrefFile::write(const PrefRow& row) {
    sqlite3_bind_text(upsert_, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, row.isText ? kTypeText : kTypeInt);
    if (row.isText) {
        sqlite3_bind_null(upsert_, 3);
        // A non-null pointer even for an empty text, so it stores '' rather than NULL.
        sqlite3_bind_text(upsert_, 4, row.text.c_str(), static_cast<int>(row.text.size()),
                          SQLITE_STATIC);
    } else {
        sqlite3_bind_int(upsert_, 3, row.number);
        sqlite3_bind_null(upsert_, 4);
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

// Rows and folded number are committed together, so after a crash the number matches the rows and
// a replay can start right behind it. Records are applied in the order given: if 5 and 7 set the
// same key, the value of 7 stays.
bool PrefFile::fold(const std::vector<PrefLogRecord>& records, uint64_t through) {
    // A handle can remain after a failed open(), so the test is for the write statement, which is
    // prepared after the checks have passed.
    if (!upsert_) {
        error_ = "the file is not open";
        return false;
    }
    // IMMEDIATE takes the write lock now, so a busy database is noticed before any row is written.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = true;
    for (const PrefLogRecord& record : records) {
        if (!(ok = write(record.row))) break;
    }
    if (ok) {
        sqlite3_bind_int64(setFolded_, 1, static_cast<sqlite3_int64>(through));
        ok = sqlite3_step(setFolded_) == SQLITE_DONE;
        sqlite3_reset(setFolded_);
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // The message is copied before ROLLBACK, which would replace it. The rollback is also
        // needed after a failed COMMIT, which can leave the transaction open.
        error_ = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    folded_ = through;
    return true;
}

// With synchronous=NORMAL a commit in write-ahead mode is not synced by itself; the checkpoint
// does that.
bool PrefFile::checkpoint() {
    if (!db_) return false;
    int logFrames = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) !=
        SQLITE_OK) {
        error_ = std::string("checkpoint: ") + sqlite3_errmsg(db_);
        return false;
    }
    // A passive checkpoint copies what it can without waiting and may return SQLITE_OK with frames
    // left over. With 12 frames in the log and 9 copied, this reports failure.
    if (copied != logFrames) {
        error_ = "checkpoint: the write-ahead log was not copied whole";
        return false;
    }
    return true;
}

// Statements are finalized first, because sqlite3_close() refuses a connection that still has
// some. The pointers are cleared, so a second call does nothing and fold() refuses to run. error_
// is kept for the caller.
void PrefFile::close() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (setFolded_) sqlite3_finalize(setFolded_);
    setFolded_ = nullptr;
    folded_ = 0;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace hunt
