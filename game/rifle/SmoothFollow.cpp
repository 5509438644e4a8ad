/*
 * Eases this object's heading and height toward the target's, then stands it `distance` behind the
 * target along the eased heading and turns it to face the target. Only heading and height are
 * eased; the horizontal gap is set afresh on each call.
 */
#include "game/rifle/SmoothFollow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace hunt;

void SmoothFollow::lateUpdate() {
    if (!target) {
        GameObject* behind = Engine::current().find("Behind");
        if (!behind) return;
        target = Ref<Transform>(behind->transform());
    }
    Transform* me = transform();
    const Transform* t = target.get();
    const float dt = Time::deltaTime();
    // The weight is capped at 1 so that a long frame stops at the target's heading instead of
    // swinging past it: damping 3 over 0.5 s gives 1.5, cut to 1.
    const float heading = Mathf::lerpAngle(me->eulerAngles().y, t->eulerAngles().y, std::min(rotationDamping * dt, 1.f));
    const float y = Mathf::lerp(me->position().y, t->position().y + height, std::min(heightDamping * dt, 1.f));
    Vector3 p = t->position() - Quaternion::euler({0, heading, 0}) * Vector3::forward() * distance;
    p.y = y;
    me->setPosition(p);
    // With both points equal there is no direction to look along, so the old rotation stays.
    if (!(p == t->position())) me->lookAt(t->position());
}

void SmoothFollow::describe(TypeBuilder<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping);
}
