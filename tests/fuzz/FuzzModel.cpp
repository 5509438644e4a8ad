// Model files (glTF binaries of the data folder).
#include <span>

#include "FuzzSupport.h"
#include "engine/model/GltfFile.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto model = GltfFile::read(std::span<const uint8_t>(data, size), "fuzz.glb", error);
    if (model)
        for (const auto& t : model->textures) t->texture();  // the pixels, as a first draw asks
    return 0;
}
