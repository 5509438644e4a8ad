#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/prefs/PrefStore.h"

namespace hunt {

class Engine;
class PrefStore;

inline AudioDeviceOptions nullAudio() {
    AudioDeviceOptions o;
    o.output = AudioOutput::Null;
    return o;
}

struct EngineServices {
    std::unique_ptr<PrefStore> prefs;  // null: a store in memory only
    std::string analyticsFile;         // empty: events kept in memory only
    AudioDeviceOptions audio = nullAudio();  // the null back end keeps a play log
    std::string navCacheFolder;        // empty: navigation meshes are baked at every load
    bool shippedNavmesh = true;        // read the navmesh caches of the packaged folder (navmesh/)
};

// Registers every component type of the engine and the game, points the engine at the packaged
// data folder, sets the build list and adds the systems that run headless: input, preferences,
// analytics, physics, navigation, drawing state, animation, tweens, the interface and sound.
void setUpEngine(Engine& engine, const std::string& packagedFolder, EngineServices services);

}  // namespace hunt
