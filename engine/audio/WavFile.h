#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"

namespace hunt {

// Reads and writes WAV files: PCM 16-bit and IEEE float 32-bit, mono or stereo (plain or
// extensible format chunk). Reading is strict: every size and field of the header is checked
// against the others and against the file, and files over kMaxBytes are refused unread.
class WavFile {
public:
    static constexpr size_t kMaxBytes = 64u << 20;

    // Throws AudioError naming the file and what is wrong with it. The clip is named after the
    // file's stem.
    static AudioClip read(const std::string& path);
    // `source` names the data in error messages and becomes the clip's name.
    static AudioClip parse(std::span<const uint8_t> bytes, const std::string& source);
    static void write(const std::string& path, const AudioClip& clip, WavSampleFormat format = WavSampleFormat::Pcm16);
};

}  // namespace hunt
