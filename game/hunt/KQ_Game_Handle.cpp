/*
 * Turns the four environment flags into one number and sets the scene up from it. All of that
 * happens in awake: chosen reads the flags, then apply switches weather, sound and fog and hands
 * over to skyAndScope and applyMaterials. The number means 0 Forest, 1 Desert, 2 Mountain, 3 Snow,
 * and that order is repeated in kNames, in the array inside chosen and in the rows of the material
 * table, so the three must change together. With no flag set the scene stays as it was loaded.
 * start does not use the environment at all; it goes by the level index.
 */
#include "game/hunt/KQ_Game_Handle.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/state/GlobalScripts.h"

using namespace hunt;

bool KQ_Game_Handle::Forest = false;
bool KQ_Game_Handle::Desert = false;
bool KQ_Game_Handle::Mountain = false;
bool KQ_Game_Handle::Snow = false;
Ref<KQ_Game_Handle> KQ_Game_Handle::instance;

namespace {

// Indexed by the result of chosen, so -1 must be turned away before a lookup.
const char* const kNames[] = {"Forest", "Desert", "Mountain", "Snow"};

// Skips an unassigned reference, so an object the scene lacks does not stop the rest of the setup.
void setActive(const Ref<GameObject>& o, bool active) {
    if (o) o->setActive(active);
}

// Every renderer of the group gets the same material object, not a copy. Empty slots in the list
// are passed over.
void give(const KQ_Game_Handle::Renderers& group, const Ref<Material>& material) {
    for (const auto& r : group)
        if (r) r->setSharedMaterial(material.get());
}

// Takes 0..255 channels and scales them to 0..1; 152 becomes about 0.596.
Color color8(int r, int g, int b, int a) { return Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f); }

}  // namespace

// Scans all four flags even after a hit, because the count is needed for the warning. With Desert
// and Snow both set, first is 1 and count is 2: the warning names Desert and 1 is returned.
int KQ_Game_Handle::chosen() {
    const bool flags[] = {Forest, Desert, Mountain, Snow};
    int first = -1, count = 0;
    for (int i = 0; i < 4; ++i)
        if (flags[i]) {
            if (first < 0) first = i;
            ++count;
        }
    if (count > 1)
        Log::warning(std::to_string(count) + " environments are set; " + kNames[first] + " is used");
    return first;
}

void KQ_Game_Handle::awake() {
    instance = Ref<KQ_Game_Handle>(this);
    // Lifts an audio pause before the early return below, so sound resumes even when no
    // environment is set.
    AudioListener::setPause(false);
    const int environment = chosen();
    // apply uses the number as an array index, so -1 has to stop here.
    if (environment < 0) {
        Log::warning("no environment is set; the landscape keeps its look from the scene");
        return;
    }
    apply(environment);
}

// Expects 0..3; the value indexes kNames and the material table without a check.
void KQ_Game_Handle::apply(int environment) {
    Log::info(kNames[environment]);
    const bool snow = environment == 3;
    // Forest and Mountain have water, rain and a brown haze; Snow a grey one; Desert keeps the
    // scene's fog.
    for (const auto& w : water) setActive(w, environment == 0 || environment == 2);
    // Water is switched on or off explicitly, but rain, snowfall, sounds and trees are only ever
    // switched on here. They must be inactive in the scene to be absent from the other
    // environments.
    if (environment == 0 || environment == 2) setActive(Raining, true);
    if (snow) setActive(Snowfalling, true);
    // Desert and Mountain share ForestSound; only Snow has its own.
    setActive(snow ? SnowSound : ForestSound, true);
    if (environment == 0) setActive(ForestTree, true);
    // Desert is left out, so no fog setting is touched for it.
    if (environment != 1) {
        RenderSettings::setFog(true);
        RenderSettings::setFogDensity(snow ? 0.013f : 0.005f);
        RenderSettings::setFogColor(snow ? color8(152, 152, 152, 255) : color8(63, 36, 3, 255));
    }
    // Two looks serve four environments: Snow takes entry 0, the others entry 1. Both lists
    // therefore need two entries to cover every choice.
    skyAndScope(snow ? 0 : 1);
    applyMaterials(environment);
}

// The sky and the scope are checked separately. If skyboxes holds one entry and entry is 1, the
// error is logged, the current sky stays and the scope's cube map is still tried.
void KQ_Game_Handle::skyAndScope(int entry) {
    if (entry < static_cast<int>(skyboxes.size()))
        RenderSettings::setSkybox(skyboxes[entry].get());
    else
        Log::error("KQ_Game_Handle: no sky " + std::to_string(entry) + " (skyboxes has " +
                   std::to_string(skyboxes.size()) + ")");
    // A scene without a scope material is accepted without a log line.
    if (!ScopeMaterial) return;
    if (entry < static_cast<int>(ScopeCupemap.size()))
        ScopeMaterial->setCubemap("_Cube", ScopeCupemap[entry].get());
    else
        Log::error("KQ_Game_Handle: no scope cube map " + std::to_string(entry) + " (ScopeCupemap has " +
                   std::to_string(ScopeCupemap.size()) + ")");
}

void KQ_Game_Handle::applyMaterials(int environment) {
    using M = Ref<Material> KQ_Game_Handle::*;
    // Pointers to members, so one loop can pick a material by environment and group. Rows follow
    // the environment number, and columns must keep the order of groups below: a swapped column
    // would put, say, the pipe material on the walls.
    static const M sets[4][8] = {
        {&KQ_Game_Handle::ForestCliff, &KQ_Game_Handle::ForestDirtEdge, &KQ_Game_Handle::ForestGroudBrush, &KQ_Game_Handle::ForestTrees, &KQ_Game_Handle::ForestWallRoof, &KQ_Game_Handle::ForestPiper, &KQ_Game_Handle::ForestTerrain, &KQ_Game_Handle::ForestTexFased},
        {&KQ_Game_Handle::DesertCliff, &KQ_Game_Handle::DesertDirtEdge, &KQ_Game_Handle::DesertGroudBrush, &KQ_Game_Handle::DesertTrees, &KQ_Game_Handle::DesertWallRoof, &KQ_Game_Handle::DesertPiper, &KQ_Game_Handle::DesertTerrain, &KQ_Game_Handle::DesertTexFased},
        {&KQ_Game_Handle::MountainCliff, &KQ_Game_Handle::MountainDirtEdge, &KQ_Game_Handle::MountainGroudBrush, &KQ_Game_Handle::MountainTrees, &KQ_Game_Handle::MountainWallRoof, &KQ_Game_Handle::MountainPiper, &KQ_Game_Handle::MountainTerrain, &KQ_Game_Handle::MountainTexFased},
        {&KQ_Game_Handle::SnowCliff, &KQ_Game_Handle::SnowDirtEdge, &KQ_Game_Handle::SnowGroudBrush, &KQ_Game_Handle::SnowTrees, &KQ_Game_Handle::SnowWallRoof, &KQ_Game_Handle::SnowPiper, &KQ_Game_Handle::SnowTerrain, &KQ_Game_Handle::SnowTexFased}};
    const Renderers* groups[8] = {&CliffMesh, &DirtEdgeMesh, &GroundBrushMesh, &TreeMesh,
                                  &WallMesh,  &PipeMesh,     &TerrainMesh,     &TexFasedMesh};
    // For environment 3 and g = 5 this gives SnowPiper to each renderer in PipeMesh.
    for (int g = 0; g < 8; ++g) give(*groups[g], this->*sets[environment][g]);
}

void KQ_Game_Handle::start() {
    const int level = GlobalScripts::CurrLevelIndex;
    // These are the levels for which KQ_LevelsContoller::swapMaterials has a material entry. On
    // other levels the button keeps its state from the scene.
    if (level == 0 || level == 2 || level == 3 || level == 4) setActive(InfraredBtn, true);
}

void KQ_Game_Handle::describe(TypeBuilder<KQ_Game_Handle>& t) {
    // Each member is registered under its own spelling, odd ones included. A renamed member needs
    // its string considered apart from the code, since the two are not linked by the compiler.
    t.field("Snowfalling", &KQ_Game_Handle::Snowfalling)
        .field("Raining", &KQ_Game_Handle::Raining)
        .field("water", &KQ_Game_Handle::water)
        .field("SnowCliff", &KQ_Game_Handle::SnowCliff)
        .field("SnowDirtEdge", &KQ_Game_Handle::SnowDirtEdge)
        .field("SnowGroudBrush", &KQ_Game_Handle::SnowGroudBrush)
        .field("SnowTrees", &KQ_Game_Handle::SnowTrees)
        .field("SnowWallRoof", &KQ_Game_Handle::SnowWallRoof)
        .field("SnowPiper", &KQ_Game_Handle::SnowPiper)
        .field("SnowTerrain", &KQ_Game_Handle::SnowTerrain)
        .field("SnowTexFased", &KQ_Game_Handle::SnowTexFased)
        .field("ForestCliff", &KQ_Game_Handle::ForestCliff)
        .field("ForestDirtEdge", &KQ_Game_Handle::ForestDirtEdge)
        .field("ForestGroudBrush", &KQ_Game_Handle::ForestGroudBrush)
        .field("ForestTrees", &KQ_Game_Handle::ForestTrees)
        .field("ForestWallRoof", &KQ_Game_Handle::ForestWallRoof)
        .field("ForestPiper", &KQ_Game_Handle::ForestPiper)
        .field("ForestTerrain", &KQ_Game_Handle::ForestTerrain)
        .field("ForestTexFased", &KQ_Game_Handle::ForestTexFased)
        .field("DesertCliff", &KQ_Game_Handle::DesertCliff)
        .field("DesertDirtEdge", &KQ_Game_Handle::DesertDirtEdge)
        .field("DesertGroudBrush", &KQ_Game_Handle::DesertGroudBrush)
        .field("DesertTrees", &KQ_Game_Handle::DesertTrees)
        .field("DesertWallRoof", &KQ_Game_Handle::DesertWallRoof)
        .field("DesertPiper", &KQ_Game_Handle::DesertPiper)
        .field("DesertTerrain", &KQ_Game_Handle::DesertTerrain)
        .field("DesertTexFased", &KQ_Game_Handle::DesertTexFased)
        .field("MountainCliff", &KQ_Game_Handle::MountainCliff)
        .field("MountainDirtEdge", &KQ_Game_Handle::MountainDirtEdge)
        .field("MountainGroudBrush", &KQ_Game_Handle::MountainGroudBrush)
        .field("MountainTrees", &KQ_Game_Handle::MountainTrees)
        .field("MountainWallRoof", &KQ_Game_Handle::MountainWallRoof)
        .field("MountainPiper", &KQ_Game_Handle::MountainPiper)
        .field("MountainTerrain", &KQ_Game_Handle::MountainTerrain)
        .field("MountainTexFased", &KQ_Game_Handle::MountainTexFased)
        .field("CliffMesh", &KQ_Game_Handle::CliffMesh)
        .field("DirtEdgeMesh", &KQ_Game_Handle::DirtEdgeMesh)
        .field("GroundBrushMesh", &KQ_Game_Handle::GroundBrushMesh)
        .field("TreeMesh", &KQ_Game_Handle::TreeMesh)
        .field("WallMesh", &KQ_Game_Handle::WallMesh)
        .field("PipeMesh", &KQ_Game_Handle::PipeMesh)
        .field("TerrainMesh", &KQ_Game_Handle::TerrainMesh)
        .field("TexFasedMesh", &KQ_Game_Handle::TexFasedMesh)
        .field("skyboxes", &KQ_Game_Handle::skyboxes)
        .field("SnowSound", &KQ_Game_Handle::SnowSound)
        .field("ForestSound", &KQ_Game_Handle::ForestSound)
        .field("ScopeMaterial", &KQ_Game_Handle::ScopeMaterial)
        .field("ScopeCupemap", &KQ_Game_Handle::ScopeCupemap)
        .field("ForestTree", &KQ_Game_Handle::ForestTree)
        .field("InfraredBtn", &KQ_Game_Handle::InfraredBtn);
    // The statics are registered by address because they belong to no single component.
    t.staticField("Forest", &Forest)
        .staticField("Desert", &Desert)
        .staticField("Mountain", &Mountain)
        .staticField("Snow", &Snow)
        .staticField("instance", &instance);
}
