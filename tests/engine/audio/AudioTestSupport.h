#pragma once
#include <cmath>
#include <filesystem>
#include <numbers>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"

namespace hunt::test {

inline AudioClip sineClip(const std::string& name, float freq, float seconds, int rate = 48000, float amp = 0.5f) {
    std::vector<float> s(size_t(seconds * float(rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(2 * std::numbers::pi_v<float> * freq * float(i) / float(rate));
    return AudioClip(name, rate, 1, std::move(s));
}

// Every sample of a clip: its own, or what a play of a streamed clip reads in pieces of `piece`
// frames to its end (or to damage).
inline std::vector<float> samplesOf(const AudioClip& clip, size_t piece = ClipStreamPlay::kPieceFrames) {
    if (!clip.streamed()) return clip.samples();
    ClipStreamPlay play(std::make_shared<AudioClip>(clip));
    std::vector<float> out, buf(piece * size_t(clip.channels()));
    while (size_t n = play.read(buf.data(), piece, false)) out.insert(out.end(), buf.begin(), buf.begin() + long(n * size_t(clip.channels())));
    return out;
}

// Strength of one frequency in a run of samples (Goertzel), normalised so a full-scale sine reads
// about 0.5.
inline float toneLevel(const std::vector<float>& x, size_t stride, size_t offset, float freq, float rate) {
    const double w = 2 * std::numbers::pi * freq / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t i = offset; i < x.size(); i += stride, ++n) {
        const double s = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    if (n == 0) return 0;
    return float(std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / double(n));
}

// A scratch folder under the system's temporary folder, removed afterwards.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("hunt-audio-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace hunt::test
