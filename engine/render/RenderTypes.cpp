/*
 * Adds the concrete render components, FollowCamera included, to the global type registry in one
 * call, which has to come before anything looks these types up there.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorTint.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettingsData.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StaticBatchRoot.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace hunt {

// Renderer is not added, being abstract; its material fields come in through subclasses that
// inherit its description, as SkinnedMeshRenderer does.
void registerRenderTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Camera>();
    r.add<Light>();
    r.add<MeshFilter>();
    r.add<MeshRenderer>();
    r.add<SkinnedMeshRenderer>();
    r.add<ColorTint>();
    r.add<TrailRenderer>();
    r.add<LineRenderer>();
    r.add<ParticleSystem>();
    r.add<FollowCamera>();
    r.add<RenderSettingsData>();
    r.add<TerrainRenderer>();
    r.add<StaticBatchRoot>();
}

}  // namespace hunt
