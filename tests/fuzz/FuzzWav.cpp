// WAV files of the sound folder.
#include <span>

#include "FuzzSupport.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/WavFile.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // AudioError is an accepted way to refuse a file; another exception type would escape and end
    // the run.
    try {
        WavFile::parse(std::span<const uint8_t>(data, size), "fuzz.wav");
    } catch (const AudioError&) {
    }
    return 0;
}
