/*
 * Keeps a generated ground mesh, height grid and horizon in step with the component's fields. Each
 * getter first goes through ensureBuilt(), which compares the current fields with those of the
 * last build and calls rebuild() when they differ. The fields pass through heightFieldSettings(),
 * which brings size and resolution into range, and settings() adds the sorted colour bands before
 * the terrain is generated.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>

#include "engine/render/MeshAsset.h"
#include "engine/render/content/GroundHorizon.h"

namespace hunt {

namespace {

// A field that shapes the ground has to be compared here as well, or changing it would leave the
// old mesh in use.
bool sameShape(const HeightFieldSettings& a, const HeightFieldSettings& b) {
    return a.seed == b.seed && a.size == b.size && a.resolution == b.resolution && a.height == b.height &&
           a.featureSize == b.featureSize && a.octaves == b.octaves && a.shape == b.shape;
}

bool sameBands(const std::vector<TerrainBand>& a, const std::vector<TerrainBand>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].height != b[i].height || !(a[i].color == b[i].color)) return false;
    return true;
}

}  // namespace

void TerrainBand::describe(TypeBuilder<TerrainBand>& t) {
    t.field("height", &TerrainBand::height).field("color", &TerrainBand::color);
}

TerrainSettings TerrainRenderer::settings() const {
    TerrainSettings s;
    // Fills only the base part of the settings; the bands are added below.
    static_cast<HeightFieldSettings&>(s) = heightFieldSettings();
    s.bands.reserve(bands.size());
    for (const TerrainBand& b : bands) s.bands.push_back({b.height, b.color});
    // Bands may be listed in any order but are needed ascending. The stable sort keeps bands of
    // equal height as listed: heights 0.2, 0, 0.2 become 0, then the two 0.2 bands in their old
    // order.
    std::stable_sort(s.bands.begin(), s.bands.end(),
                     [](const auto& a, const auto& b) { return a.height01 < b.height01; });
    return s;
}

HeightFieldSettings TerrainRenderer::heightFieldSettings() const {
    // A size of zero or less becomes 1, and a resolution of 5000 becomes 1025. The comparison in
    // ensureBuilt() sees these corrected values on both sides, so an out-of-range field does not
    // cause a rebuild at every call.
    const float side = size > 0 ? size : 1.0f;
    HeightFieldSettings s = HeightField::centred(static_cast<uint32_t>(seed), side,
                                                 std::clamp(resolution, 2, kMaxResolution),
                                                 heightScale);
    s.featureSize = featureSize;
    s.octaves = octaves;
    // Filled by position, so the order must follow the members of the shape struct.
    s.shape = {basinRadius, rimWidth, rimHeight, floorFlatness, lakeX, lakeZ, lakeRadius, lakeDepth};
    return s;
}

// Builds even when nothing has changed. The old MeshAsset is destroyed here, so a pointer from an
// earlier drawnMesh() must not be kept across a rebuild. The horizon is a new object each time,
// which lets a holder of the old one tell them apart by pointer.
void TerrainRenderer::rebuild() {
    TerrainSettings s = settings();
    Terrain t = Terrain::generate(s);
    grid_ = std::move(t.grid);
    gridSource_ = std::move(t.source);
    mesh_ = std::make_unique<MeshAsset>(std::move(t.mesh));
    horizon_ = std::make_shared<const GroundHorizon>(gridSource_);
    built_ = std::move(s);
    // Kept in listed order because built_.bands is sorted: comparing an unsorted list with that
    // one would differ at every call and rebuild each time.
    builtBands_ = bands;
    hasBuilt_ = true;
}

void TerrainRenderer::ensureBuilt() const {
    // Asked every frame: compared field by field, with nothing made to compare.
    if (hasBuilt_ && sameShape(built_, heightFieldSettings()) && sameBands(builtBands_, bands)) return;
    const_cast<TerrainRenderer*>(this)->rebuild();
}

const HeightGrid& TerrainRenderer::grid() const {
    ensureBuilt();
    return grid_;
}

const MeshAsset* TerrainRenderer::drawnMesh() const {
    ensureBuilt();
    return mesh_.get();
}

std::shared_ptr<const GroundHorizon> TerrainRenderer::groundHorizon() const {
    ensureBuilt();
    return horizon_;
}

float TerrainRenderer::heightAt(float worldX, float worldZ) const {
    ensureBuilt();
    const Transform* tr = transform();
    // The grid is in local space, so the point goes in and the height comes back out through the
    // transform. For an unrotated, unscaled object at Y 5, a grid height of 3 gives 8.
    const Vector3 local = tr->inverseTransformPoint({worldX, tr->position().y, worldZ});
    return tr->transformPoint({local.x, grid_.heightAt(local.x, local.z), local.z}).y;
}

void TerrainRenderer::describe(TypeBuilder<TerrainRenderer>& t) {
    t.inherit<Renderer>()
        .field("seed", &TerrainRenderer::seed)
        .field("size", &TerrainRenderer::size)
        .field("resolution", &TerrainRenderer::resolution)
        .field("heightScale", &TerrainRenderer::heightScale)
        .field("featureSize", &TerrainRenderer::featureSize)
        .field("octaves", &TerrainRenderer::octaves)
        .field("bands", &TerrainRenderer::bands)
        .field("basinRadius", &TerrainRenderer::basinRadius)
        .field("rimWidth", &TerrainRenderer::rimWidth)
        .field("rimHeight", &TerrainRenderer::rimHeight)
        .field("floorFlatness", &TerrainRenderer::floorFlatness)
        .field("lakeX", &TerrainRenderer::lakeX)
        .field("lakeZ", &TerrainRenderer::lakeZ)
        .field("lakeRadius", &TerrainRenderer::lakeRadius)
        .field("lakeDepth", &TerrainRenderer::lakeDepth)
        .op("Rebuild", &TerrainRenderer::rebuild);
}

}  // namespace hunt
