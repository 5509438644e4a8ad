/*
 * Activates the listed objects and deactivates Camera1 on enable, and does the reverse on disable,
 * skipping references that are empty.
 */
#include "game/hunt/LiveScene.h"

using namespace hunt;

void LiveScene::onEnable() {
    for (auto& o : live)
        if (o) o->setActive(true);
    if (Camera1) Camera1->setActive(false);
}

void LiveScene::onDisable() {
    for (auto& o : live)
        if (o) o->setActive(false);
    if (Camera1) Camera1->setActive(true);
}

void LiveScene::describe(TypeBuilder<LiveScene>& t) {
    t.field("live", &LiveScene::live).field("Camera1", &LiveScene::Camera1);
}
