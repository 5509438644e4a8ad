// Animation files: clips and animator controllers (the first byte picks which).
#include "FuzzSupport.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClipFile.h"
#include "engine/anim/AnimatorControllerFile.h"
#include "engine/core/AssetRegistry.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole process, so types and loader are registered
    // once.
    static AssetRegistry* assets = [] {
        registerAnimTypes();
        auto* a = new AssetRegistry();
        AnimationClipFile::installLoader(*a);
        return a;
    }();
    // Must come before data[0] is read. An odd first byte selects the controller parser, an even
    // one the clip parser; the remaining bytes are the text.
    if (size == 0) return 0;
    const std::string text = fuzz::text(data + 1, size - 1);
    std::string error;
    if (data[0] & 1) AnimatorControllerFile::parse(text, "fuzz.json", *assets, error);
    else AnimationClipFile::parse(text, "fuzz.json", error);
    return 0;
}
