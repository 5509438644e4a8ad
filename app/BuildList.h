#pragma once
#include <vector>

#include "engine/core/SceneManager.h"

namespace hunt {

// The scenes the game ships, by build index.
std::vector<BuildEntry> gameBuildList();

}  // namespace hunt
