/*
 * Registers a light with the render system while it is enabled, removes it on disable or
 * destruction, and lists its fields for the type description.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace hunt {

Light::~Light() { RenderSystem::track(this, false); }
void Light::onEnable() { RenderSystem::track(this, true); }
void Light::onDisable() { RenderSystem::track(this, false); }

void Light::describe(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

}  // namespace hunt
