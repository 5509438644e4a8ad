#pragma once

namespace hunt {

class Engine;

// Installs the scene and template file formats into an engine: its scene manager reads scene
// files with SceneFile, and its asset registry makes a missing "Prefab" from
// prefabs/<name>.json in the registry's data folder.
void installFileLoaders(Engine& engine);

}  // namespace hunt
