#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/physics/world/BodyHit.h"

namespace hunt {

class Engine;
class NavCrowd;
class NavMesh;
class NavMeshAgent;

// The engine's navigation: when a scene activates it bakes a navmesh from the scene's
// NavMeshSource colliders (or reads the bake of the same input from the caches shipped with the
// game or the writable cache folder, see NavMesh::loadOrBake), puts the enabled NavMeshAgents on
// a crowd over it, and every frame moves the crowd by the frame's game time and places the
// agents' transforms on the ground.
class NavSystem : public EngineSystem {
public:
    explicit NavSystem(std::filesystem::path cacheFolder, std::filesystem::path shippedFolder = {});
    ~NavSystem() override;

    // The program names the writable folder bakes are cached in (empty: no cache) and the
    // read-only folder of the caches shipped with the game (empty: none).
    static NavSystem& install(Engine& engine, std::filesystem::path cacheFolder,
                              std::filesystem::path shippedFolder = {});
    static NavSystem* find(const Engine& engine);
    static NavSystem* current();  // the running engine's, or null

    NavBakeSettings settings;

    const NavMesh* mesh() const { return mesh_.get(); }
    NavCrowd* crowd() const { return crowd_.get(); }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    const std::filesystem::path& shippedFolder() const { return shippedFolder_; }
    // The cache file name of the mesh in use ("navmesh-<hash of its input>.bin"), empty for none.
    const std::string& meshCacheName() const { return meshCacheName_; }
    // Bakes actually run (a mesh read from a cache does not count), meshes made either way,
    // and how long the last one took.
    int bakeCount() const { return bakes_; }
    int meshCount() const { return meshes_; }
    double lastBuildMilliseconds() const { return lastBuildMs_; }

    // Bakes (or reads) the mesh of this scene again, e.g. after its ground changed.
    void rebuild(Scene& scene);

    void sceneActivated(Engine& engine, Scene& scene) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;
    void animate(Engine& engine, float dt) override;

    // For the agents.
    void enlist(NavMeshAgent* agent);
    void delist(NavMeshAgent* agent);

private:
    void dropMesh();

    std::filesystem::path cacheFolder_;
    std::filesystem::path shippedFolder_;
    std::string meshCacheName_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<BodyHit> groundHits_;  // reused by every frame's ground test
    int bakes_ = 0;
    int meshes_ = 0;
    double lastBuildMs_ = 0;
};

}  // namespace hunt
