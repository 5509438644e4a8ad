// The sound library: a folder of recipes, one of them the input, read as the game reads it.
#include "FuzzSupport.h"
#include "engine/audio/SoundLibrary.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto folder = fuzz::scratch() / "sounds";
    fuzz::writeFile(folder / "fuzz.json", data, size);
    SoundLibrary library;
    library.loadFolder(folder.string());
    for (const std::string& name : library.names())
        if (size < 512) library.clip(name);  // small inputs only: long sounds take long to make
    return 0;
}
