#include "game/hunt/EnvironmentModels.h"

#include "game/hunt/KQ_Game_Handle.h"

using namespace hunt;

void EnvironmentModels::awake() {
    // The first flag set wins, in the order the environment handle tests them.
    const bool chosen[] = {KQ_Game_Handle::Forest, KQ_Game_Handle::Desert, KQ_Game_Handle::Mountain,
                           KQ_Game_Handle::Snow};
    const Ref<GameObject>* models[] = {&Forest, &Desert, &Mountain, &Snow};
    int shown = -1;
    for (int i = 0; i < 4 && shown < 0; ++i)
        if (chosen[i]) shown = i;
    if (shown < 0) return;
    for (int i = 0; i < 4; ++i)
        if (*models[i]) (*models[i])->setActive(i == shown);
}
