#pragma once
#include <memory>
#include <vector>

#include "engine/math/HeightField.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"
#include "engine/render/content/Terrain.h"

namespace hunt {

// One colour of the ground: reached at a relative height (0 lowest, 1 highest).
struct TerrainBand {
    HUNT_RECORD(TerrainBand)
    float height = 0;
    Color color = Color::white();
    static void describe(TypeBuilder<TerrainBand>& t);
};

// Rolling ground from a seed, drawn with its materials (the vertex colours follow the bands, so
// a plain white or a noise-textured material both look right). The square of `size` metres is
// centred on the object; its mesh is made at awake, and again whenever a shape field has
// changed by the time it is drawn or asked for a height.
//
//   {"type": "TerrainRenderer", "seed": 7, "size": 400, "resolution": 129, "heightScale": 18,
//    "bands": [{"height": 0, "color": "#c2b280"}, {"height": 0.2, "color": "#5c8c38"}]}
//
// A collider for the same ground takes heightFieldSettings() (or the same field values) to
// HeightField::generate and places its grid at the object: sample (0, 0) lies at the local
// position grid().origin.
class TerrainRenderer : public Renderer {
    HUNT_COMPONENT(TerrainRenderer)
public:
    static constexpr int kMaxResolution = 1025;

    int seed = 1;
    float size = 200;
    int resolution = 129;       // samples per side (2..kMaxResolution)
    float heightScale = 20;     // height of the highest possible hill
    float featureSize = 60;     // world size of the coarsest hills
    int octaves = 5;
    std::vector<TerrainBand> bands;  // empty: sand, grass, forest, rock, snow
    // The layout over the noise (see HeightFieldShape): a basin with a rim, a lake.
    float basinRadius = 0, rimWidth = 30, rimHeight = 0, floorFlatness = 0.7f;
    float lakeX = 0, lakeZ = 0, lakeRadius = 0, lakeDepth = 3;

    // The ground's height under a world X/Z (clamped to the edge of the square), in world units.
    float heightAt(float worldX, float worldZ) const;
    // The grid in the object's local space.
    const HeightGrid& grid() const;
    HeightFieldSettings heightFieldSettings() const;

    const MeshAsset* drawnMesh() const override;
    std::shared_ptr<const GroundHorizon> groundHorizon() const override;
    void awake() override { rebuild(); }
    void rebuild();
    static void describe(TypeBuilder<TerrainRenderer>& t);

private:
    TerrainSettings settings() const;
    void ensureBuilt() const;

    mutable std::unique_ptr<MeshAsset> mesh_;
    mutable std::shared_ptr<const GroundHorizon> horizon_;
    mutable HeightGrid grid_;
    mutable std::shared_ptr<const HeightGrid> gridSource_;  // held for a collider of the same ground
    mutable TerrainSettings built_;
    mutable std::vector<TerrainBand> builtBands_;  // the bands as listed when built_ was made
    mutable bool hasBuilt_ = false;
};

}  // namespace hunt
