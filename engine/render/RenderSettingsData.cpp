/*
 * Carries a scene's fog, sky and ambient light as described fields and copies them over the
 * engine's live settings when applied. The copy goes one way and replaces every value, so earlier
 * changes made through RenderSettings are lost.
 */
#include "engine/render/RenderSettingsData.h"

#include <algorithm>

namespace hunt {

void RenderSettingsData::describe(TypeBuilder<RenderSettingsData>& t) {
    t.field("fog", &RenderSettingsData::fog)
        .field("fogColor", &RenderSettingsData::fogColor)
        .field("fogMode", &RenderSettingsData::fogMode)
        .field("fogDensity", &RenderSettingsData::fogDensity)
        .field("fogStartDistance", &RenderSettingsData::fogStartDistance)
        .field("fogEndDistance", &RenderSettingsData::fogEndDistance)
        .field("skybox", &RenderSettingsData::skybox)
        .field("skyLowestElevation", &RenderSettingsData::skyLowestElevation)
        .field("ambientLight", &RenderSettingsData::ambientLight)
        .op("Apply", &RenderSettingsData::apply);
}

void RenderSettingsData::apply() {
    RenderSettings::Values& v = RenderSettings::values();
    v.fog = fog;
    v.fogColor = fogColor;
    v.fogMode = fogMode;
    // Written straight into the values, past setFogDensity(), so the floor at 0 is repeated here.
    v.fogDensity = std::max(0.f, fogDensity);
    v.fogStartDistance = fogStartDistance;
    v.fogEndDistance = fogEndDistance;
    v.skybox = skybox;
    // Elevations run from straight down to straight up; -120 becomes -90, the full sky.
    v.skyLowestElevation = std::clamp(skyLowestElevation, -90.f, 90.f);
    v.ambientLight = ambientLight;
}

}  // namespace hunt
