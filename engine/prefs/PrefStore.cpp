#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/WalCheckpointer.h"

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

// Moves a damaged store (and its write-ahead log) to "<file>.damaged-<N>" with the first free N.
// Returns the new name, or an empty string with the reason in error.
std::string setAside(const std::string& path, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
        fs::rename(path, aside, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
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
    std::unique_ptr<WalCheckpointer> checkpointer;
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

    bool wrote(bool ok, std::string_view key) {
        if (ok) {
            if (checkpointer) checkpointer->noteWrite();
            return true;
        }
        memoryReason = file.lastError();
        lastError = "kept in memory only: " + memoryReason;
        Log::error("preferences: could not save '" + std::string(key) + "' to " + path + " (" +
                   file.lastError() + "); keeping preferences in memory from now on");
        persistent = false;
        if (checkpointer) checkpointer->requestStop();
        return false;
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
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefStore::~PrefStore() {
    if (impl_->checkpointer) impl_->checkpointer->stop();
    if (impl_->persistent) impl_->file.checkpoint();
    impl_->file.close();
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
    WalCheckpointer::beforeFirstOpen();

    std::vector<PrefRow> rows;
    setAsideCompanion(s.path, "-wal");
    setAsideCompanion(s.path, "-shm");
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
    if (status != PrefFile::Status::Ok) {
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
    if (s.persistent) s.checkpointer = std::make_unique<WalCheckpointer>(s.path);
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
    if (!impl_->persistent) return impl_->inMemoryOnly();
    return impl_->wrote(impl_->file.writeInt(key, value), key);
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    if (impl_->tooLong(key, value.size())) return false;
    Value& v = impl_->slot(key);
    v.isText = true;
    v.number = 0;
    v.text.assign(value);
    if (!impl_->persistent) return impl_->inMemoryOnly();
    return impl_->wrote(impl_->file.writeText(key, value), key);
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
