/*
 * Keeps each started coroutine in a slot, resumes it when its recorded wait is over and destroys
 * it after it finishes or is stopped. Stopping only marks a slot dead; compact() frees it once no
 * resume is on the stack, so a routine can stop itself. A nested routine gets its own slot and
 * wakes its parent through childDone.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace hunt {

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
    slots_.clear();
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
    // From here the slot, not the Routine, owns the coroutine frame.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    RoutineId id = nextId_++;
    h.promise().id = id;
    slots_.push_back({h, owner, id, false});
    resume(slots_.size() - 1);
    return id;
}

void RoutineScheduler::resume(size_t index) {
    Routine::Handle h = slots_[index].handle;
    Component* owner = slots_[index].owner;
    // While this is above zero compact() does nothing, so indices stay valid and the frame being
    // run is not destroyed under itself.
    ++executing_;
    h.resume();
    --executing_;
    // `slots_` may have grown during the resume; look the slot up again by index.
    Slot& slot = slots_[index];
    if (h.done()) {
        slot.dead = true;
        return;
    }
    if (Routine::Handle child = std::exchange(h.promise().child, {})) {
        // The link must be set before the child runs: a child that never waits reaches its end
        // inside the resume below and has to find its parent there.
        child.promise().parent = h;
        RoutineId id = nextId_++;
        child.promise().id = id;
        slots_.push_back({child, owner, id, false});
        resume(slots_.size() - 1);
    }
}

bool RoutineScheduler::due(const RoutineWait& w) const {
    // A wait begun in frame 10 is first tested in frame 11, so even seconds(0) takes one frame.
    if (clock_.frame <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame: return true;
        case RoutineWait::Kind::GameTime: return clock_.gameTime >= w.until;
        case RoutineWait::Kind::RealTime: return clock_.realTime >= w.until;
        case RoutineWait::Kind::Condition: return !w.condition || w.condition();
        case RoutineWait::Kind::Async: return !w.operation || w.operation->isDone();
        case RoutineWait::Kind::Child: return w.childDone;
    }
    return true;
}

void RoutineScheduler::tick(const Clock& clock) {
    clock_ = clock;
    // Routines started during this pass land at n or beyond. They have already run to their first
    // wait and are first checked on the next tick.
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        if (slots_[i].dead) continue;
        if (due(slots_[i].handle.promise().wait)) resume(i);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (executing_ > 0) return;
    size_t w = 0;
    for (size_t r = 0; r < slots_.size(); ++r) {
        if (slots_[r].dead)
            slots_[r].handle.destroy();
        else
            slots_[w++] = slots_[r];
    }
    slots_.resize(w);
}

RoutineScheduler::Slot* RoutineScheduler::find(RoutineId id) {
    for (Slot& s : slots_)
        if (s.id == id && !s.dead) return &s;
    return nullptr;
}
const RoutineScheduler::Slot* RoutineScheduler::find(RoutineId id) const {
    for (const Slot& s : slots_)
        if (s.id == id && !s.dead) return &s;
    return nullptr;
}

void RoutineScheduler::stop(RoutineId id) {
    if (!find(id)) return;
    // Mark the routine and every routine it waits on, then free them all at once.
    ++executing_;
    markStopped(id);
    --executing_;
    compact();
}

// Works down the chain of waits. If A waits on B and B on C, stopping B kills B and C and sets
// childDone on A, which goes on at a later tick.
void RoutineScheduler::markStopped(RoutineId id) {
    Slot* s = find(id);
    if (!s) return;
    s->dead = true;
    Routine::Handle h = s->handle;
    // A stopped child no longer reports to its parent; the parent, if it lives on, resumes.
    if (Routine::Handle p = std::exchange(h.promise().parent, {})) p.promise().wait.childDone = true;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].dead || slots_[i].handle.promise().parent != h) continue;
        // Cut first, so the recursive call does not flag the parent that is itself being stopped.
        slots_[i].handle.promise().parent = {};
        markStopped(slots_[i].id);
    }
}

// Nested routines carry their parent's owner, so one pass over the slots catches them without
// following parent links.
void RoutineScheduler::stopAll(const Component* owner) {
    for (Slot& s : slots_)
        if (s.owner == owner) s.dead = true;
    compact();
}

bool RoutineScheduler::isRunning(RoutineId id) const { return find(id) != nullptr; }

size_t RoutineScheduler::count() const {
    return std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.dead; });
}

}  // namespace hunt
