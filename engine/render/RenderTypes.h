#pragma once

namespace hunt {

// Makes the render components known to scene files: Camera, Light, MeshFilter, MeshRenderer,
// SkinnedMeshRenderer, ColorTint, TrailRenderer, LineRenderer, ParticleSystem, RenderSettingsData,
// TerrainRenderer, StaticBatchRoot.
void registerRenderTypes();

}  // namespace hunt
