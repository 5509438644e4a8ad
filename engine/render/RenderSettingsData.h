#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"

namespace hunt {

// A scene's fog, sky and ambient light. When the scene starts (the component's awake) its values
// become the engine's RenderSettings; "Apply" does it again after a change.
class RenderSettingsData : public Component {
    HUNT_COMPONENT(RenderSettingsData)
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    RenderSettings::FogMode fogMode = RenderSettings::FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Ref<Material> skybox;
    float skyLowestElevation = -90;  // degrees: the sky is drawn from here up
    Color ambientLight{0.35f, 0.38f, 0.45f, 1};

    void apply();
    void awake() override { apply(); }
    static void describe(TypeBuilder<RenderSettingsData>& t);
};

}  // namespace hunt
