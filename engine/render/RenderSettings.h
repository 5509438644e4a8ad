#pragma once
#include "engine/core/FieldType.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace hunt {

// Fog, sky and ambient light of the running engine. The values live in the engine's RenderSystem;
// a scene sets them through a RenderSettingsData component, game code through these functions.
class RenderSettings {
public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    struct Values {
        bool fog = false;
        Color fogColor{0.5f, 0.5f, 0.5f, 1};
        FogMode fogMode = FogMode::ExponentialSquared;
        float fogDensity = 0.01f;         // exponential modes
        float fogStartDistance = 0;       // linear
        float fogEndDistance = 300;       // linear
        Ref<Material> skybox;             // null: no sky, cameras clear to their background
        float skyLowestElevation = -90;   // degrees; see SkySettings::lowestElevation
        Color ambientLight{0.35f, 0.38f, 0.45f, 1};
    };

    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(Color c);
    static FogMode fogMode();
    static void setFogMode(FogMode mode);
    static float fogDensity();
    static void setFogDensity(float density);  // negative values are taken as 0
    static float fogStartDistance();
    static void setFogStartDistance(float d);
    static float fogEndDistance();
    static void setFogEndDistance(float d);
    static Material* skybox();
    static void setSkybox(Material* m);
    static Color ambientLight();
    static void setAmbientLight(Color c);

    // All of them at once, on the current engine.
    static Values& values();
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::RenderSettings::FogMode, "Linear", "Exponential", "ExponentialSquared");
