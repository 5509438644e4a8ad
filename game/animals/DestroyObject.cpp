/*
 * Times the dying animation of a spawned body and schedules its removal, all in awake(). The five
 * seconds run whether or not a clip was found, and whatever its speed.
 */
#include "game/animals/DestroyObject.h"

#include "engine/anim/AnimationState.h"
#include "engine/core/Engine.h"

using namespace hunt;

void DestroyObject::awake() {
    anim = Ref<Animation>(getComponent<Animation>());
    if (anim) {
        // The dying clip is "deer_died", or the model's own "<Animal>.Death".
        AnimationState* dying = anim->state("deer_died");
        for (const auto& s : anim->states()) {
            // A "deer_died" clip takes precedence; otherwise the first name ending in ".Death" is
            // used. The length check keeps size() - 6 from wrapping around on shorter names.
            if (dying) break;
            const std::string& n = s->name();
            if (n.size() >= 6 && n.compare(n.size() - 6, 6, ".Death") == 0) dying = s.get();
        }
        if (dying) dying->setSpeed(animationSpeed);
    }
    Engine::current().destroy(gameObject(), 5);
}

void DestroyObject::describe(TypeBuilder<DestroyObject>& t) {
    t.field("anim", &DestroyObject::anim).field("animationSpeed", &DestroyObject::animationSpeed);
}
