// Scene files: read, built with the game's own types and prefabs, started and run one frame.
#include "FuzzSupport.h"
#include "app/EngineSetup.h"
#include "engine/core/Engine.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = [] {
        auto* e = new Engine();
        setUpEngine(*e, HUNT_SOURCE_DIR "/assets", {});
        return e;
    }();
    const auto file = fuzz::scratch() / "Fuzz.json";
    fuzz::writeFile(file, data, size);
    if (engine->scenes().loadNow(file.string())) engine->frame(1.f / 60.f);
    return 0;
}
