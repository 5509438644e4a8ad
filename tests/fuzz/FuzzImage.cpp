// Picture files (textures of the data folder).
#include <span>

#include "FuzzSupport.h"
#include "engine/render/Bitmap.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bitmap::decode(std::span<const uint8_t>(data, size));
    return 0;
}
