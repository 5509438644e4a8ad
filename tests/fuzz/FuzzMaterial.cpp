// Material files (materials/<name>.json).
#include "FuzzSupport.h"
#include "engine/core/AssetRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssetLoaders.h"
#include "engine/render/RenderTypes.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One registry serves all inputs, so the loaders are installed once. The error text is
    // dropped: a refused material is an ordinary outcome here.
    static AssetRegistry* assets = [] {
        registerRenderTypes();
        auto* a = new AssetRegistry();
        installRenderAssetLoaders(*a);
        return a;
    }();
    std::string error;
    parseMaterial(fuzz::text(data, size), "fuzz.json", *assets, error);
    return 0;
}
