#include "engine/audio/OggFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/audio/AudioError.h"
#include "engine/audio/ClipStream.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
// A damaged setup header can ask for a codebook of no dimensions: the decoder's count of values
// per dimension is then exp(log(n) / 0), which its cast to int cannot hold (undefined in C). The
// decoder's floors go through this one, which keeps them within what an int holds (not a number
// counts as -1), so that the decoder's own checks refuse the codebook.
namespace {
double vorbisFloor(double x) {
    constexpr double kLimit = 1e9;
    if (x != x) return -1.0;
    return std::floor(std::clamp(x, -kLimit, kLimit));
}
}  // namespace
#define floor(x) vorbisFloor(x)
#include <stb/stb_vorbis.h>
#undef floor
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hunt {

namespace {

// stb_vorbis fills a table shared by every decoder each time one opens, and reads it when one seeks
// (the length is found by seeking to the last page): opening is done by one thread at a time (the
// clip preparer's and the game's may both open recordings); decoding needs no lock.
std::mutex& openLock() {
    static std::mutex m;
    return m;
}

// A decoder whose memory is all in its own arena: stb_vorbis loses some of what it mallocs when a
// damaged setup header stops it halfway, and an arena is freed whole whatever it stopped on.
constexpr size_t kFirstArena = 256u << 10;
constexpr size_t kMaxArena = 16u << 20;

struct Decoder {
    std::vector<char> arena;
    stb_vorbis* v = nullptr;
    OggFile::Info info;
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() { stb_vorbis_close(v); }
};

// stb_vorbis trusts the comment header's lengths: it writes before its buffers for a length past
// 2 GB and reads a list it had no room for. So the comment header is checked first: every length
// within the packet, a sane number of comments. It is the stream's second packet and begins on the
// second page; it is gathered from the pages' segments. False: refuse the file.
constexpr uint32_t kMaxComments = 1024;

bool commentHeaderIsSound(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> packet;
    size_t at = 0;
    bool ended = false;
    for (int page = 0; at + 27 <= bytes.size() && !ended; ++page) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) return true;  // stb_vorbis refuses it itself
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) return true;
        size_t data = at + 27 + segments;
        for (size_t i = 0; i < segments && !ended; ++i) {
            const size_t lace = bytes[at + 27 + i];
            if (data + lace > bytes.size()) return true;
            if (page > 0) {
                packet.insert(packet.end(), bytes.begin() + long(data), bytes.begin() + long(data + lace));
                ended = lace < 255;
            }
            data += lace;
        }
        at = data;
    }
    if (!ended) return true;  // no whole second packet: stb_vorbis runs out of data and refuses it
    size_t p = 7;  // packet type and "vorbis"
    auto u32 = [&](uint32_t& v) {
        if (p + 4 > packet.size()) return false;
        v = uint32_t(packet[p]) | uint32_t(packet[p + 1]) << 8 | uint32_t(packet[p + 2]) << 16 |
            uint32_t(packet[p + 3]) << 24;
        p += 4;
        return true;
    };
    auto text = [&] {
        uint32_t n = 0;
        if (!u32(n) || n > packet.size() - p) return false;
        p += n;
        return true;
    };
    uint32_t count = 0;
    if (packet.size() < 7 || !text() || !u32(count) || count > kMaxComments) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!text()) return false;
    return true;
}

// Opens the stream and checks its headers against the limits.
void open(std::span<const uint8_t> bytes, const std::string& source, Decoder& d) {
    if (bytes.size() > OggFile::kMaxBytes)
        throw AudioError(source + ": larger than " + std::to_string(OggFile::kMaxBytes) + " bytes");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw AudioError(source + ": too large");
    if (!commentHeaderIsSound(bytes))
        throw AudioError(source + ": its comment header is damaged (or holds more than " +
                         std::to_string(kMaxComments) + " comments)");
    std::lock_guard lock(openLock());
    int err = 0;
    for (size_t size = kFirstArena; size <= kMaxArena && !d.v; size *= 4) {
        d.arena.assign(size, 0);
        const stb_vorbis_alloc alloc{d.arena.data(), static_cast<int>(size)};
        d.v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, &alloc);
        if (!d.v && err != VORBIS_outofmem) break;
    }
    if (!d.v) {
        if (err == VORBIS_outofmem)
            throw AudioError(source + ": needs more than " + std::to_string(kMaxArena >> 20) + " MB to decode");
        throw AudioError(source + ": not an Ogg Vorbis file (error " + std::to_string(err) + ")");
    }
    const stb_vorbis_info vi = stb_vorbis_get_info(d.v);
    const int channels = vi.channels;
    const int rate = static_cast<int>(vi.sample_rate);
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        throw AudioError(source + ": " + std::to_string(channels) + " channels, at most " +
                         std::to_string(AudioClip::kMaxChannels));
    if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate)
        throw AudioError(source + ": sample rate " + std::to_string(rate) + " out of range");
    const unsigned frames = stb_vorbis_stream_length_in_samples(d.v);
    if (frames > OggFile::kMaxSeconds * rate)
        throw AudioError(source + ": longer than " + std::to_string(static_cast<int>(OggFile::kMaxSeconds)) + " s");
    d.info = {channels, rate, frames};
}

// The recording decoded as it is read; the bytes are shared with the clip, the decoder is its own.
class OggStream : public ClipStream {
public:
    OggStream(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& source) : bytes_(std::move(bytes)) {
        open(*bytes_, source, d_);
    }
    size_t read(float* out, size_t frames) override {
        const size_t channels = size_t(d_.info.channels);
        size_t done = 0;
        while (done < frames) {
            const size_t want = std::min<size_t>(frames - done, 1u << 16);
            const int got = stb_vorbis_get_samples_float_interleaved(d_.v, d_.info.channels, out + done * channels,
                                                                    static_cast<int>(want * channels));
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        return done;
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    Decoder d_;
};

}  // namespace

AudioClip OggFile::stream(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& source) {
    const Info info = probe(*bytes, source);
    return AudioClip(source, info.sampleRate, info.channels, info.frames,
                     [bytes, source] { return std::make_unique<OggStream>(bytes, source); });
}

OggFile::Info OggFile::probe(std::span<const uint8_t> bytes, const std::string& source) {
    Decoder d;
    open(bytes, source, d);
    return d.info;
}

AudioClip OggFile::parse(std::span<const uint8_t> bytes, const std::string& source) {
    Decoder d;
    open(bytes, source, d);
    const int channels = d.info.channels;
    const int rate = d.info.sampleRate;
    std::vector<float> samples;
    samples.reserve(d.info.frames * channels);
    float buffer[4096];
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(d.v, channels, buffer, 4096);
        if (got <= 0) break;
        samples.insert(samples.end(), buffer, buffer + static_cast<size_t>(got) * channels);
        if (samples.size() > static_cast<size_t>(kMaxSeconds * rate) * channels)
            throw AudioError(source + ": longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    }
    if (samples.empty()) throw AudioError(source + ": no sound in the file");
    return AudioClip(source, rate, channels, std::move(samples));
}

std::vector<uint8_t> OggFile::readBytes(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw AudioError(path + ": cannot be read");
    if (size > kMaxBytes) throw AudioError(path + ": larger than " + std::to_string(kMaxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) || in.peek() != EOF)
        throw AudioError(path + ": cannot be read");
    return bytes;
}

AudioClip OggFile::read(const std::string& path) {
    AudioClip clip = parse(readBytes(path), path);
    clip.setName(std::filesystem::path(path).stem().string());
    return clip;
}

}  // namespace hunt
