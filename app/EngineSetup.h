#pragma once
#include <memory>
#include <string>

namespace hunt {

class Engine;
class PrefStore;

// Registers every component type of the engine and the game, points the engine at the packaged
// data folder, sets the build list and adds the systems that run headless.
void setUpEngine(Engine& engine, const std::string& packagedFolder, std::unique_ptr<PrefStore> prefs);

}  // namespace hunt
