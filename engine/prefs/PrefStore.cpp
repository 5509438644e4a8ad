#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefFolder.h"
#include "engine/prefs/PrefLogReplay.h"
#include "engine/prefs/PrefLogWriter.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

struct Value {
    bool isText = false;
    int32_t number = 0;
    std::string text;
};

constexpr const char* kCompanions[] = {"-wal", "-shm", "-log1", "-log2"};

// Moves a damaged store (and its write-ahead log and preference logs) to "<file>.damaged-<N>"
// with the first free N.
// Returns the new name, or an empty string with the reason in error.
std::string setAside(const std::string& path, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec) ||
            fs::exists(aside + "-log1", ec) || fs::exists(aside + "-log2", ec))
            continue;
        fs::rename(path, aside, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        // Their records belong to the damaged file, not to the fresh one.
        for (const char* suffix : {"-wal", "-log1", "-log2"})
            if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
        fs::remove(path + "-shm", ec);
        return aside;
    }
    error = "too many damaged copies beside it";
    return {};
}

// Moves what stands where the store's log or shared-memory file should be, but is no file (a
// folder, a FIFO, a dangling link), to "<file>.damaged-<N><suffix>": SQLite could never open it,
// and the store itself is fine. False when it cannot be moved.
bool setAsideCompanion(const std::string& path, const std::string& suffix) {
    const std::string companion = path + suffix;
    if (PrefFile::regularOrMissing(companion)) return true;
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n) + suffix;
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(companion, aside, ec);
        if (ec) break;
        Log::warning("preferences: " + companion + " was not a file; moved it to " + aside);
        return true;
    }
    Log::error("preferences: " + companion + " is not a file and cannot be moved aside");
    return false;
}

}  // namespace

struct PrefStore::Impl {
    std::string path;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    PrefFile file;
    PrefLogWriter log;
    std::unique_ptr<PrefFolder> folder;
    bool persistent = false;

    const Value* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    Value& slot(std::string_view key) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), Value{}).first;
        return it->second;
    }

    std::string lastError;
    std::string memoryReason = "no store file";  // why the store is not (or no longer) on disk

    // The hot path: one record in the log.
    bool save(std::string_view key, bool isText, int32_t number, std::string_view text) {
        if (!persistent) return inMemoryOnly();
        if (folder->failed()) return lost(key, "the log cannot be folded into the file: " + folder->error());
        if (!log.append(key, isText, number, text)) return lost(key, log.error());
        folder->noteWrite();
        return true;
    }

    bool lost(std::string_view key, const std::string& why) {
        memoryReason = why;
        lastError = "kept in memory only: " + memoryReason;
        std::string line = "preferences: could not save '" + std::string(key.substr(0, 64)) +
                           "' to " + path + " (" + why + "); keeping preferences in memory from now on";
        if (!closeDisk().empty()) line += "; the log beside it keeps the saved writes not yet in the file";
        Log::error(line);
        return false;
    }

    // Folds what the log holds and closes both files; the log files are removed once everything
    // in them is in the database. Empty, or why they had to be kept.
    std::string closeDisk() {
        persistent = false;
        std::string why;
        if (folder && !folder->finish()) why = folder->error();
        folder.reset();
        log.close();
        file.close();
        if (why.empty()) log.remove();
        return why;
    }

    // A key or text too long for the file is refused alone; the store stays on disk.
    bool tooLong(std::string_view key, size_t bytes) {
        if (key.size() <= PrefFile::maxValueBytes && bytes <= PrefFile::maxValueBytes) return false;
        lastError = "longer than " + std::to_string(PrefFile::maxValueBytes) + " bytes";
        Log::error("preferences: refused '" + std::string(key.substr(0, 64)) + "': " + lastError);
        return true;
    }

    bool inMemoryOnly() {
        lastError = "kept in memory only: " + memoryReason;
        return false;
    }

    // Brings in the writes of the log that the file had not folded, folds them and makes the
    // file whole on disk, then starts the log afresh. False (the log files left as they are)
    // when that fails.
    bool startLog(std::vector<PrefRow>& rows) {
        std::vector<PrefLogRecord> records = replayPrefLog(path, file.folded());
        const uint64_t through = records.empty() ? file.folded() : records.back().seq;
        bool ok = false;
        if ((!records.empty() && !file.fold(records, through)) || !file.checkpoint()) {
            memoryReason = file.lastError();
        } else if (!log.open(path, through + 1)) {
            memoryReason = log.error();
        } else {
            folder = std::make_unique<PrefFolder>(file, log);
            ok = true;
        }
        for (PrefLogRecord& record : records) rows.push_back(std::move(record.row));
        return ok;
    }
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefStore::~PrefStore() {
    if (!impl_->persistent) return;
    const std::string why = impl_->closeDisk();
    if (!why.empty()) {
        Log::error("preferences: could not fold the log into " + impl_->path + " (" + why +
                   "); the log beside it is read at the next start");
    }
}

std::unique_ptr<PrefStore> PrefStore::open(const std::string& filePath) {
    auto impl = std::make_unique<Impl>();
    Impl& s = *impl;
    std::unique_ptr<PrefStore> store(new PrefStore(std::move(impl)));
    if (filePath.empty()) {
        Log::warning("preferences: no store file; keeping preferences in memory only");
        return store;
    }
    std::error_code ec;
    s.path = fs::absolute(filePath, ec).string();
    if (ec) s.path = filePath;

    std::vector<PrefRow> rows;
    for (const char* suffix : kCompanions) setAsideCompanion(s.path, suffix);
    PrefFile::Status status = s.file.open(s.path, rows);
    if (status == PrefFile::Status::Damaged) {
        s.file.close();
        std::string why = s.file.lastError();
        std::string error;
        std::string aside = setAside(s.path, error);
        if (aside.empty()) {
            Log::error("preferences: " + s.path + " is damaged (" + why +
                       ") and cannot be set aside (" + error +
                       "); keeping preferences in memory, changes will not be saved");
            return store;
        }
        Log::warning("preferences: " + s.path + " was damaged (" + why + "); moved it to " + aside +
                     " and started a fresh store");
        status = s.file.open(s.path, rows);
    }
    if (status == PrefFile::Status::Ok && !s.startLog(rows)) {
        Log::error("preferences: cannot use " + s.path + " (" + s.memoryReason +
                   "); keeping preferences in memory, changes will not be saved");
        s.file.close();
    } else if (status != PrefFile::Status::Ok) {
        s.memoryReason = s.file.lastError();
        Log::error("preferences: cannot use " + s.path + " (" + s.file.lastError() +
                   "); keeping preferences in memory, changes will not be saved");
        s.file.close();
        if (rows.empty() && status == PrefFile::Status::Unavailable)
            PrefFile::readOnly(s.path, rows);
    } else {
        s.persistent = true;
    }
    for (PrefRow& row : rows) {
        s.values[std::move(row.key)] = Value{row.isText, row.number, std::move(row.text)};
    }
    return store;
}

int PrefStore::getInt(std::string_view key, int defaultValue) const {
    const Value* v = impl_->find(key);
    return v && !v->isText ? v->number : defaultValue;
}

std::string PrefStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = impl_->find(key);
    return v && v->isText ? v->text : std::string(defaultValue);
}

bool PrefStore::hasKey(std::string_view key) const {
    return impl_->find(key) != nullptr;
}

bool PrefStore::setInt(std::string_view key, int value) {
    if (impl_->tooLong(key, 0)) return false;
    Value& v = impl_->slot(key);
    v.isText = false;
    v.number = value;
    v.text.clear();
    return impl_->save(key, false, value, {});
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    if (impl_->tooLong(key, value.size())) return false;
    Value& v = impl_->slot(key);
    v.isText = true;
    v.number = 0;
    v.text.assign(value);
    return impl_->save(key, true, 0, value);
}

const std::string& PrefStore::lastError() const {
    return impl_->lastError;
}

bool PrefStore::persistent() const {
    return impl_->persistent;
}

const std::string& PrefStore::filePath() const {
    return impl_->path;
}

}  // namespace hunt
