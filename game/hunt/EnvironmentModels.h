#pragma once
#include "engine/core/GameObject.h"

// One thing of the landscape drawn by a different model in each environment (a fir in the
// forest, a palm in the desert): when it is created, the model of the chosen environment is
// shown and the other three hidden. With no environment chosen it keeps its authored look. The
// environment handle gives the shown model its material, as it does to every tree.
class EnvironmentModels : public hunt::Component {
    HUNT_COMPONENT(EnvironmentModels)
public:
    hunt::Ref<hunt::GameObject> Forest;
    hunt::Ref<hunt::GameObject> Desert;
    hunt::Ref<hunt::GameObject> Mountain;
    hunt::Ref<hunt::GameObject> Snow;

    void awake() override;
    static void describe(hunt::TypeBuilder<EnvironmentModels>& t) {
        t.field("Forest", &EnvironmentModels::Forest)
            .field("Desert", &EnvironmentModels::Desert)
            .field("Mountain", &EnvironmentModels::Mountain)
            .field("Snow", &EnvironmentModels::Snow);
    }
};
