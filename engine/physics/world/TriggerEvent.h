#pragma once
#include "engine/physics/world/BodyId.h"

namespace hunt {

enum class TriggerEventKind { Enter, Exit };

// One change of a trigger's overlaps during a step: `other` began (Enter) or stopped (Exit)
// touching `trigger`. A pair of two triggers is reported once, with the lower handle index as `trigger`.
struct TriggerEvent {
    TriggerEventKind kind = TriggerEventKind::Enter;
    BodyId trigger{};
    BodyId other{};
    void* triggerOwner = nullptr;
    void* otherOwner = nullptr;
};

}  // namespace hunt
