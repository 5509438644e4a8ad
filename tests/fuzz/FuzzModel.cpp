// Model files (glTF binaries of the data folder).
#include <span>

#include "FuzzSupport.h"
#include "engine/model/GltfFile.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    GltfFile::read(std::span<const uint8_t>(data, size), "fuzz.glb", error);
    return 0;
}
