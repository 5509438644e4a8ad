// Ogg Vorbis recordings of the sound folder.
#include <span>

#include "FuzzSupport.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/OggFile.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        OggFile::parse(std::span<const uint8_t>(data, size), "fuzz.ogg");
    } catch (const AudioError&) {
    }
    return 0;
}
