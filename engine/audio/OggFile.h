#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

    // What the headers say, checked as parse() checks them, without decoding the sound (which may
    // still turn out damaged). Throws AudioError as parse() does.
    struct Info {
        int channels = 0;
        int sampleRate = 0;
        size_t frames = 0;
    };
    static Info probe(std::span<const uint8_t> bytes, const std::string& source);
    // A streamed clip of the recording, its headers checked now (throws AudioError as probe()
    // does): each play decodes it a piece at a time as it is read, sample for sample what
    // parse() gives. `source` names it in messages and becomes the clip's name.
    static AudioClip stream(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& source);
    // The file's bytes (at most kMaxBytes); throws AudioError.
    static std::vector<uint8_t> readBytes(const std::string& path);
};

}  // namespace hunt
