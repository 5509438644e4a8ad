#pragma once
#include <string>
#include <vector>

namespace hunt {

// The navmesh caches that ship in the packaged data folder (navmesh/), so that the first load of
// a scene reads its mesh instead of baking it. They are read-only there: a stale or damaged one
// is refused by the reader (NavMesh::loadOrBake) and the mesh baked into the writable cache.

// Loads every scene of the build list from `packagedFolder`, baking each navmesh afresh into
// `outFolder`, and removes the cache files there that no scene uses any more. The names of the
// files the scenes use, or an empty list with `error` set.
std::vector<std::string> bakeShippedNavmeshes(const std::string& packagedFolder,
                                              const std::string& outFolder, std::string& error);

}  // namespace hunt
