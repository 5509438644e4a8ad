#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace hunt {

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;  // null when refused
    std::string error;             // names the file, object path, component and field
};

// Builds a scene, not yet running, from a file. The scene file format sits above core and
// installs its reader (engine/data/FileLoaders.h); core only asks.
using SceneReader = std::function<SceneLoadResult(const std::string& file, const std::string& sceneName)>;

}  // namespace hunt
