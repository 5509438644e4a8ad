/*
 * Turns single preference writes into checksummed binary records and back. encode() builds one
 * record, parse() checks and reads the one at the start of a byte range, and scan() repeats
 * parse() over a whole file until the first place that holds no acceptable record. Zeros mean that
 * no record follows, which is how reserved space is told from damage. The functions keep no state
 * between calls.
 */
#include "engine/prefs/PrefLog.h"

#include <zlib.h>

#include <algorithm>

namespace hunt::PrefLog {
namespace {

constexpr char kHeader[kHeaderBytes] = {'H', 'U', 'N', 'T', 'P', 'R', 'E', 'F',
                                        'L', 'O', 'G', '\0', 1, 0, 0, 0};
// These bytes are part of the file format; with other values parse() would refuse records already
// written.
constexpr uint8_t kTypeInt = 1;
constexpr uint8_t kTypeText = 2;
// A key and a text each within the store's limit, and the fixed fields.
constexpr uint64_t kMaxPayload = kMinPayload + 2 * static_cast<uint64_t>(PrefFile::maxValueBytes);

// Lowest byte first on every machine: 0x01020304 is written as 04 03 02 01.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
uint32_t get32(const char* p) {
    uint32_t v = 0;
    // Without the cast, a byte from 0x80 up could be negative and would set the higher bits of the
    // result.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
uint64_t get64(const char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
uint32_t crcOf(const char* p, size_t n) {
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(p), n));
}
bool allZero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

}  // namespace

std::string_view header() {
    return {kHeader, kHeaderBytes};
}

// An integer under the key "vol" has a payload of 13 + 3 + 4 = 20 bytes and takes 28 with its
// framing. Sizes are not checked here, so the caller must keep key and text within
// PrefFile::maxValueBytes, as parse() demands.
void encode(std::string& out, uint64_t seq, std::string_view key, bool isText, int32_t number,
            std::string_view text) {
    out.clear();
    const size_t payload = kMinPayload + key.size() + (isText ? text.size() : 4);
    put32(out, static_cast<uint32_t>(payload));
    put32(out, 0);  // the CRC, once the payload is in place
    put64(out, seq);
    out += static_cast<char>(isText ? kTypeText : kTypeInt);
    put32(out, static_cast<uint32_t>(key.size()));
    out.append(key);
    if (isText)
        out.append(text);
    else
        put32(out, static_cast<uint32_t>(number));
    const uint32_t crc = crcOf(out.data() + kFrameBytes, payload);
    // Fills in bytes 4 to 7, left as zeros above. The checksum covers the payload and not the
    // length before it.
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
}

// out is written only after every check has passed, so any result but Record leaves it as it was.
Parse parse(std::string_view bytes, PrefLogRecord& out, size_t& used, std::string& fault) {
    used = kFrameBytes;
    if (bytes.size() < kFrameBytes) return allZero(bytes) ? Parse::End : Parse::Short;
    const uint64_t payload = get32(bytes.data());
    // Both words must be zero. A zero length beside a non-zero checksum goes on to the range check
    // and is refused as damaged.
    if (payload == 0 && get32(bytes.data() + 4) == 0) return Parse::End;
    // Checked before used is worked out, so a garbage length cannot make a caller ask for an
    // absurd number of bytes.
    if (payload < kMinPayload || payload > kMaxPayload) {
        fault = "a record length of " + std::to_string(payload) + " bytes";
        return Parse::Damaged;
    }
    used = kFrameBytes + static_cast<size_t>(payload);
    if (bytes.size() < used) return Parse::Short;
    const char* p = bytes.data() + kFrameBytes;
    if (crcOf(p, static_cast<size_t>(payload)) != get32(bytes.data() + 4)) {
        fault = "a record whose checksum does not match";
        return Parse::Damaged;
    }
    const uint8_t type = static_cast<uint8_t>(p[8]);
    const uint64_t keyBytes = get32(p + 9);
    const uint64_t rest = payload - kMinPayload;
    // keyBytes > rest is tested first, because the unsigned rest - keyBytes would otherwise wrap.
    // For the 20-byte payload above, rest is 7 and the key 3, which leaves the 4 bytes an integer
    // needs.
    if ((type != kTypeInt && type != kTypeText) || keyBytes > rest ||
        keyBytes > PrefFile::maxValueBytes || (type == kTypeInt && rest - keyBytes != 4) ||
        (type == kTypeText && rest - keyBytes > PrefFile::maxValueBytes)) {
        fault = "a record whose fields do not fit its length";
        return Parse::Damaged;
    }
    out.seq = get64(p);
    out.row.key.assign(p + kMinPayload, static_cast<size_t>(keyBytes));
    const char* value = p + kMinPayload + keyBytes;
    out.row.isText = type == kTypeText;
    if (out.row.isText) {
        // The unused value is reset too, since the caller may pass a record that held something
        // else.
        out.row.number = 0;
        out.row.text.assign(value, static_cast<size_t>(rest - keyBytes));
    } else {
        out.row.number = static_cast<int32_t>(get32(value));
        out.row.text.clear();
    }
    return Parse::Record;
}

Scan scan(std::string_view file) {
    Scan s;
    if (file.size() < kHeaderBytes || file.substr(0, kHeaderBytes) != header()) {
        // The first bytes are tried before the whole file, which settles most foreign files
        // without reading on.
        if (allZero(file.substr(0, kHeaderBytes)) && allZero(file)) return s;
        s.isLog = false;
        s.fault = "it does not begin as a preference log";
        return s;
    }
    size_t at = kHeaderBytes;
    for (;;) {
        PrefLogRecord record;
        size_t used = 0;
        std::string fault;
        const Parse p = parse(file.substr(at), record, used, fault);
        // The first record may have any number; after it each must follow by one. A gap ends the
        // scan at the end of the record before it, although the record itself parsed.
        if (p == Parse::Record && !s.records.empty() && record.seq != s.records.back().seq + 1) {
            fault = "record " + std::to_string(record.seq) + " after record " +
                    std::to_string(s.records.back().seq);
        } else if (p == Parse::Record) {
            s.records.push_back(std::move(record));
            at += used;
            continue;
        } else if (p == Parse::Short) {
            fault = "a record cut short";
        }
        s.goodEnd = at;
        const std::string_view after = file.substr(at);
        // Trailing zeros are not counted as damage. If goodEnd is 100 and the last non-zero byte
        // is at 129, damagedBytes is 30; with zeros alone it stays 0 and no fault is reported.
        const auto last = after.find_last_not_of('\0');
        if (last != std::string_view::npos) {
            s.damagedBytes = last + 1;
            s.fault = p == Parse::End ? "bytes after its end" : fault;
        }
        return s;
    }
}

}  // namespace hunt::PrefLog
