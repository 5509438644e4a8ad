/*
 * Gives static access to the fog, sky and ambient light values of the current engine. Each getter
 * and setter goes through values(), which asks RenderSystem::current() for its settings, so even a
 * read installs a render system if the engine has none. A change is seen by the next reader at
 * once, with no separate apply step.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace hunt {

RenderSettings::Values& RenderSettings::values() { return RenderSystem::current().settings(); }

bool RenderSettings::fog() { return values().fog; }
void RenderSettings::setFog(bool on) { values().fog = on; }
Color RenderSettings::fogColor() { return values().fogColor; }
void RenderSettings::setFogColor(Color c) { values().fogColor = c; }
RenderSettings::FogMode RenderSettings::fogMode() { return values().fogMode; }
void RenderSettings::setFogMode(FogMode mode) { values().fogMode = mode; }
float RenderSettings::fogDensity() { return values().fogDensity; }
// Density is the one value checked here; start and end distances are stored as given, in whatever
// order.
void RenderSettings::setFogDensity(float density) { values().fogDensity = std::max(0.f, density); }
float RenderSettings::fogStartDistance() { return values().fogStartDistance; }
void RenderSettings::setFogStartDistance(float d) { values().fogStartDistance = d; }
float RenderSettings::fogEndDistance() { return values().fogEndDistance; }
void RenderSettings::setFogEndDistance(float d) { values().fogEndDistance = d; }
Material* RenderSettings::skybox() { return values().skybox.get(); }
void RenderSettings::setSkybox(Material* m) { values().skybox = Ref<Material>(m); }
Color RenderSettings::ambientLight() { return values().ambientLight; }
void RenderSettings::setAmbientLight(Color c) { values().ambientLight = c; }

}  // namespace hunt
