/*
 * Recovers preference writes from the two log slots after a restart. Each slot is read whole,
 * scanned into records and stripped of those the store has already folded; the rest from both
 * slots are ordered by sequence number, and the unbroken run that starts right after `folded` is
 * returned. A slot that cannot be read, is no log, or holds records past a gap is renamed out of
 * the way, while a missing slot is simply skipped.
 */
#include "engine/prefs/PrefLogReplay.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefLogWriter.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxLogBytes = 512u << 20;

// The slot's own ending stays on the new name, so slot 0 of "p" becomes "p.damaged-1-log1" if that
// name is free.
void moveAside(const std::string& storePath, int slot, const std::string& why) {
    const std::string path = PrefLogWriter::slotPath(storePath, slot);
    const std::string suffix = path.substr(storePath.size());
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = storePath + ".damaged-" + std::to_string(n) + suffix;
        // Looks at the link itself, so a dangling link counts as taken and is not replaced by the
        // rename.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) break;
        Log::warning("preferences: " + path + " " + why + "; moved it to " + aside);
        return;
    }
    Log::error("preferences: " + path + " " + why + " and cannot be moved aside");
}

}  // namespace

std::vector<PrefLogRecord> replayPrefLog(const std::string& storePath, uint64_t folded) {
    std::vector<PrefLogRecord> records;
    std::vector<int> sources;  // the slot each record came from
    for (int slot = 0; slot < 2; ++slot) {
        const std::string path = PrefLogWriter::slotPath(storePath, slot);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec))) continue;
        std::string bytes;
        std::string error;
        if (!readRegularFile(path, kMaxLogBytes, bytes, error)) {
            moveAside(storePath, slot, "cannot be read as a preference log (" + error + ")");
            continue;
        }
        PrefLog::Scan scan = PrefLog::scan(bytes);
        if (!scan.isLog) {
            moveAside(storePath, slot, "is not a preference log (" + scan.fault + ")");
            continue;
        }
        if (scan.damagedBytes > 0) {
            Log::warning("preferences: " + path + " ends in " + std::to_string(scan.damagedBytes) +
                         " damaged bytes at offset " + std::to_string(scan.goodEnd) + " (" +
                         scan.fault + "); the writes there are not restored");
        }
        for (PrefLogRecord& record : scan.records) {
            if (record.seq <= folded) continue;
            records.push_back(std::move(record));
            sources.push_back(slot);
        }
    }
    // Sorts indexes rather than records, so that `sources` still matches `records` by position.
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return records[a].seq < records[b].seq; });
    std::vector<PrefLogRecord> follow;
    size_t i = 0;
    // With folded 10 and records 11, 12 and 14, the run stops at i = 2: 11 and 12 are returned and
    // 13 is named as missing. A repeated number stops it too.
    for (; i < order.size() && records[order[i]].seq == folded + 1 + i; ++i)
        follow.push_back(std::move(records[order[i]]));
    if (i < order.size()) {
        bool dropped[2] = {false, false};
        for (size_t j = i; j < order.size(); ++j) dropped[sources[order[j]]] = true;
        const std::string why = "holds " + std::to_string(order.size() - i) +
                                " writes that do not follow the store (record " +
                                std::to_string(folded + 1 + i) + " is missing)";
        for (int slot = 0; slot < 2; ++slot)
            if (dropped[slot]) moveAside(storePath, slot, why);
    }
    return follow;
}

}  // namespace hunt
