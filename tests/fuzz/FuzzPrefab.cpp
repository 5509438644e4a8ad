// Template files: prefabs/<name>.json of the data folder, loaded through the asset registry.
#include "FuzzSupport.h"
#include "app/EngineSetup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = [] {
        auto* e = new Engine();
        setUpEngine(*e, fuzz::scratch().string(), {});
        return e;
    }();
    static int n = 0;
    const std::string name = "Fuzz" + std::to_string(n++);  // a fresh name: nothing is cached
    fuzz::writeFile(fuzz::scratch() / "prefabs" / (name + ".json"), data, size);
    std::string error;
    engine->assets().get<Prefab>(name, &error);
    std::filesystem::remove(fuzz::scratch() / "prefabs" / (name + ".json"));
    return 0;
}
