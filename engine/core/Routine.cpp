/*
 * Records on a routine's promise what it waits for when a co_await suspends it. The scheduler
 * reads that record to decide when to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace hunt::detail {

void WaitAwaiter::await_suspend(Routine::Handle h) {
    const TimeState& t = Engine::current().time();
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.frame = t.frameCount;
    w.condition = std::move(condition);
    w.operation = std::move(operation);
    w.childDone = false;
    if (kind == RoutineWait::Kind::GameTime) w.until = t.time + amount;
    if (kind == RoutineWait::Kind::RealTime) w.until = t.realtimeSinceStartup + amount;
}

void ChildAwaiter::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Child;
    w.frame = Engine::current().time().frameCount;
    w.childDone = false;
    w.condition = {};
    w.operation = {};
    // The promise only carries the handle: the scheduler takes it once this suspension returns,
    // and gives the child its own slot.
    h.promise().child = child.release();
}

}  // namespace hunt::detail
