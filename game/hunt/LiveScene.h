#pragma once
#include <vector>

#include "engine/core/GameObject.h"

// Swaps a set of scene objects against a camera object when enabled or disabled.
class LiveScene : public hunt::Component {
    HUNT_COMPONENT(LiveScene)
public:
    std::vector<hunt::Ref<hunt::GameObject>> live;
    hunt::Ref<hunt::GameObject> Camera1;

    void onEnable() override;
    void onDisable() override;
    static void describe(hunt::TypeBuilder<LiveScene>& t);
};
