#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/CubemapAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Dresses the hunting scene's one landscape as the environment chosen in the menus: weather and
// ambience objects, fog, the sky, the scope glass's reflection and the materials of eight mesh
// groups. The four flags survive scene loads; after a choice exactly one is true.
class KQ_Game_Handle : public hunt::Component {
    HUNT_COMPONENT(KQ_Game_Handle)
public:
    static bool Forest;
    static bool Desert;
    static bool Mountain;
    static bool Snow;
    static hunt::Ref<KQ_Game_Handle> instance;

    using Renderers = std::vector<hunt::Ref<hunt::Renderer>>;

    hunt::Ref<hunt::GameObject> Snowfalling;
    hunt::Ref<hunt::GameObject> Raining;
    std::vector<hunt::Ref<hunt::GameObject>> water;
    // One material per mesh group and environment, "<Environment><Group>".
    hunt::Ref<hunt::Material> SnowCliff, SnowDirtEdge, SnowGroudBrush, SnowTrees, SnowWallRoof, SnowPiper, SnowTerrain, SnowTexFased;
    hunt::Ref<hunt::Material> ForestCliff, ForestDirtEdge, ForestGroudBrush, ForestTrees, ForestWallRoof, ForestPiper, ForestTerrain, ForestTexFased;
    hunt::Ref<hunt::Material> DesertCliff, DesertDirtEdge, DesertGroudBrush, DesertTrees, DesertWallRoof, DesertPiper, DesertTerrain, DesertTexFased;
    hunt::Ref<hunt::Material> MountainCliff, MountainDirtEdge, MountainGroudBrush, MountainTrees, MountainWallRoof, MountainPiper, MountainTerrain, MountainTexFased;
    Renderers CliffMesh, DirtEdgeMesh, GroundBrushMesh, TreeMesh, WallMesh, PipeMesh, TerrainMesh, TexFasedMesh;
    std::vector<hunt::Ref<hunt::Material>> skyboxes;  // 0: the snow sky, 1: the other three
    hunt::Ref<hunt::GameObject> SnowSound;
    hunt::Ref<hunt::GameObject> ForestSound;
    hunt::Ref<hunt::Material> ScopeMaterial;
    std::vector<hunt::Ref<hunt::CubemapAsset>> ScopeCupemap;  // indexed like skyboxes
    hunt::Ref<hunt::GameObject> ForestTree;
    hunt::Ref<hunt::GameObject> InfraredBtn;

    void awake() override;
    void start() override;

    // The environment the flags choose, in the order Forest, Desert, Mountain, Snow: 0..3, or -1
    // when none is set.
    static int chosen();

    static void describe(hunt::TypeBuilder<KQ_Game_Handle>& t);

private:
    void apply(int environment);
    void applyMaterials(int environment);
    void skyAndScope(int entry);
};
