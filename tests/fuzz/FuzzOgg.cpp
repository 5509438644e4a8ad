// Ogg Vorbis recordings of the sound folder: decoded whole, and streamed as a looping play reads
// them a piece at a time.
#include <memory>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/OggFile.h"
#include "engine/core/Log.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setQuiet(true);
    try {
        OggFile::parse(std::span<const uint8_t>(data, size), "fuzz.ogg");
    } catch (const AudioError&) {
    }
    try {
        auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
        ClipStreamPlay play(std::make_shared<const AudioClip>(OggFile::stream(bytes, "fuzz.ogg")));
        std::vector<float> piece(2 * 1024);
        for (int i = 0; i < 64 && play.read(piece.data(), 1024, true) > 0; ++i) {
        }
    } catch (const AudioError&) {
    }
    return 0;
}
