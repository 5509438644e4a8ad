#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace hunt {

enum class LightType { Directional, Point, Spot };

// A light. Directional lights shine along the transform's forward; point and spot lights reach
// `range` metres, spots within `spotAngle` degrees. The drawn frame carries one directional light
// (the first enabled one) plus the ambient colour of RenderSettings.
class Light : public Component {
    HUNT_COMPONENT(Light)
public:
    ~Light() override;

    LightType type = LightType::Directional;  // "lightType" in scene files: "type" names the component
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;

    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Light>& t);
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::LightType, "Directional", "Point", "Spot");
