/*
 * Keeps a list of delayed calls and runs those due at each tick. Cancelling only marks entries
 * dead, so positions stay valid while tick walks the list, and tick erases the dead ones once its
 * walk is over.
 */
#include "engine/core/Invoker.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace hunt {

void Invoker::schedule(Component* target, const OperationInfo* op, double due, float repeat,
                       uint64_t frame) {
    calls_.push_back({target, op, due, repeat, frame, false});
}

void Invoker::cancel(const Component* target) {
    for (Call& c : calls_)
        if (c.target == target) c.dead = true;
}

void Invoker::cancel(const Component* target, std::string_view operation) {
    for (Call& c : calls_)
        if (c.target == target && c.op->name == operation) c.dead = true;
}

bool Invoker::isPending(const Component* target, std::string_view operation) const {
    for (const Call& c : calls_)
        if (!c.dead && c.target == target && c.op->name == operation) return true;
    return false;
}

size_t Invoker::count() const {
    return std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.dead; });
}

void Invoker::tick(double now, uint64_t frame) {
    ticking_ = true;
    // Fixed up front, so calls added by the operations run below are not visited in this pass.
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].dead || calls_[i].frame >= frame || calls_[i].due > now) continue;
        Call c = calls_[i];
        // The entry is settled before its operation runs, so a one-shot no longer counts as
        // pending inside its own call. For a repeat of 0.5 due at 1.0, running at 1.1 gives 1.5,
        // but running at 3.0 gives 3.0, dropping the missed turns.
        if (c.repeat < 0) {
            calls_[i].dead = true;
        } else {
            // A repeating call keeps its own schedule; a slow frame does not bunch calls up.
            calls_[i].due = std::max(c.due + std::max(c.repeat, 0.0001f), now);
            calls_[i].frame = frame;
        }
        // The call may schedule more calls (which may grow the vector) or cancel this one.
        Routine r = c.op->call(static_cast<Component*>(c.target), Value());
        if (r.valid()) c.target->startRoutine(std::move(r));
    }
    ticking_ = false;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }),
                 calls_.end());
}

}  // namespace hunt
