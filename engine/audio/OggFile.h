#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace hunt {

// Reads Ogg Vorbis recordings (mono or stereo) into clips of float samples, through stb_vorbis.
// Files over kMaxBytes, or longer than kMaxSeconds once decoded, are refused before decoding.
class OggFile {
public:
    static constexpr size_t kMaxBytes = 32u << 20;
    static constexpr double kMaxSeconds = 600;

    // Throws AudioError naming the file and what is wrong with it. The clip is named after the
    // file's stem.
    static AudioClip read(const std::string& path);
    // `source` names the data in error messages and becomes the clip's name.
    static AudioClip parse(std::span<const uint8_t> bytes, const std::string& source);
};

}  // namespace hunt
