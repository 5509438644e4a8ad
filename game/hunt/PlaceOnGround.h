#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/TerrainRenderer.h"

// Sets its object on the seeded ground when it is created: the scene names only where on the map
// a thing stands, the terrain says how high.
class PlaceOnGround : public hunt::Component {
    HUNT_COMPONENT(PlaceOnGround)
public:
    hunt::Ref<hunt::TerrainRenderer> ground;
    float offset = 0;  // metres above the ground

    void awake() override;
    static void describe(hunt::TypeBuilder<PlaceOnGround>& t) {
        t.field("ground", &PlaceOnGround::ground).field("offset", &PlaceOnGround::offset);
    }
};
