#pragma once
#include "engine/core/GameObject.h"

// Holds an impact effect and how long it lasts (seconds, not negative).
class HitEffect : public hunt::Component {
    HUNT_COMPONENT(HitEffect)
public:
    hunt::Ref<hunt::GameObject> Effect;
    float DestroyAfter = 5;

    void awake() override {
        if (DestroyAfter < 0) DestroyAfter = 0;
    }
    static void describe(hunt::TypeBuilder<HitEffect>& t) {
        t.field("Effect", &HitEffect::Effect).field("DestroyAfter", &HitEffect::DestroyAfter);
    }
};
