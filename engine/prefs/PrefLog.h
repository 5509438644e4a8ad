#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefFile.h"

namespace hunt {

// One write as the preference log holds it: its number in the order of all writes, and the row.
struct PrefLogRecord {
    uint64_t seq = 0;
    PrefRow row;
};

// The preference log: an append-only file of writes, each acknowledged once it is in the file
// (the page cache survives a killed process), folded into the SQLite file later. Little-endian:
//   header   "HUNTPREFLOG\0", u32 version (1)
//   record   u32 payload bytes, u32 CRC-32 of the payload, payload:
//            u64 seq, u8 type (1 integer, 2 text), u32 key bytes, key, then the integer (i32)
//            or the text (the rest of the payload)
// A record's seq is one more than the record before it. The file past the last record is zeros
// (space reserved ahead) or ends.
namespace PrefLog {

constexpr size_t kHeaderBytes = 16;
// The record framing and the smallest payload (an empty key and an empty text).
constexpr size_t kFrameBytes = 8;
constexpr size_t kMinPayload = 13;

// The header every log file begins with.
std::string_view header();

// Replaces out with the bytes of one record.
void encode(std::string& out, uint64_t seq, std::string_view key, bool isText, int32_t number,
            std::string_view text);

enum class Parse {
    Record,   // out holds it; used is its size
    End,      // zeros: no record here
    Short,    // the record needs used bytes and fewer are there
    Damaged,  // fault says why
};
// Reads the record at the start of bytes.
Parse parse(std::string_view bytes, PrefLogRecord& out, size_t& used, std::string& fault);

// A whole log file as found.
struct Scan {
    bool isLog = true;  // false: the file begins with something else (fault says what)
    std::vector<PrefLogRecord> records;
    size_t goodEnd = 0;       // where the last good record ends
    size_t damagedBytes = 0;  // bytes from goodEnd to the last non-zero byte, refused
    std::string fault;        // why the bytes at goodEnd were refused
};
// An empty file, or one that is all zeros, is a log with no records (a reset cut short).
Scan scan(std::string_view file);

}  // namespace PrefLog
}  // namespace hunt
