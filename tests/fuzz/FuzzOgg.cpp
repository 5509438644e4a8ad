// Ogg Vorbis recordings of the sound folder: the headers as loading checks them, then the sound as
// its first use decodes it. The seeds are a shipped recording and the headers of another (both
// credited in assets/ATTRIBUTION.md).
#include <span>

#include "FuzzSupport.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/OggFile.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        const OggFile::Info info = OggFile::probe(bytes, "fuzz.ogg");
        const AudioClip clip = OggFile::parse(bytes, "fuzz.ogg");
        if (clip.channels() != info.channels || clip.sampleRate() != info.sampleRate) __builtin_trap();
    } catch (const AudioError&) {
    }
    return 0;
}
