/*
 * Places this object relative to its target in lateUpdate, once the frame's updates have moved
 * things, then turns it.
 */
#include "game/rifle/CameraFollowRotate.h"

#include "engine/core/Log.h"

using namespace hunt;

void CameraFollowRotate::lateUpdate() {
    if (!target) {
        Log::warning("Missing target ref !");
        return;
    }
    Transform* me = transform();
    // In Self space the offset turns with the target; otherwise it keeps to the world axes.
    if (offsetPositionSpace == Space::Self) me->setPosition(target->transformPoint(offsetPosition));
    else me->setPosition(target->position() + offsetPosition);
    if (lookAt) me->lookAt(target->position());
    else me->setRotation(target->rotation());
}

void CameraFollowRotate::describe(TypeBuilder<CameraFollowRotate>& t) {
    t.field("target", &CameraFollowRotate::target)
        .field("offsetPosition", &CameraFollowRotate::offsetPosition)
        .field("offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)
        .field("lookAt", &CameraFollowRotate::lookAt);
}
