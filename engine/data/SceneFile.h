#pragma once
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneSource.h"

namespace hunt {

// Scene and template files (JSON):
//   {"objects": [{"name": "Canvas", "tag": "Untagged", "layer": 5, "active": true,
//                 "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                 "components": [{"type": "Text", "enabled": true, "text": "Hello"}],
//                 "children": [ ... ]},
//                {"prefab": "Deer", "name": "Deer1", "position": [3, 0, 7]}]}
// References are object paths from the root ("Canvas/Hud/Timer"), "path#Component" for a
// component, asset names for assets. The scene comes back built but not running.
class SceneFile {
public:
    static SceneLoadResult load(const std::string& file, const std::string& sceneName);
    static SceneLoadResult parse(const std::string& text, const std::string& fileLabel,
                                 const std::string& sceneName);
    static constexpr size_t maxFileBytes = 64u << 20;
};

}  // namespace hunt
