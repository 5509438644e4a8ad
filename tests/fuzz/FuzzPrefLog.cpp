// The preference store's write log: read as found beside a store that has folded nothing, the
// records taken must be the ones that follow it, each one as it was written.
#include "FuzzSupport.h"
#include "engine/prefs/PrefLog.h"
#include "engine/prefs/PrefLogReplay.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::text(data, size);
    PrefLog::Scan scan = PrefLog::scan(bytes);
    if (scan.goodEnd > bytes.size() || scan.goodEnd + scan.damagedBytes > bytes.size()) __builtin_trap();
    size_t at = PrefLog::kHeaderBytes;
    std::string again;
    for (const PrefLogRecord& r : scan.records) {
        PrefLog::encode(again, r.seq, r.row.key, r.row.isText, r.row.number, r.row.text);
        if (bytes.compare(at, again.size(), again) != 0) __builtin_trap();  // read other than written
        at += again.size();
    }
    if (!scan.records.empty() && at != scan.goodEnd) __builtin_trap();

    const auto dir = fuzz::scratch() / "pref_log";
    std::filesystem::remove_all(dir);
    fuzz::writeFile(dir / "prefs.sqlite-log1", data, size);
    std::vector<PrefLogRecord> taken = replayPrefLog((dir / "prefs.sqlite").string(), 0);
    for (size_t i = 0; i < taken.size(); ++i)
        if (taken[i].seq != i + 1) __builtin_trap();  // records that do not follow the store
    return 0;
}
