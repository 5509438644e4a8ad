#pragma once
#include <vector>

#include "engine/core/Routine.h"

namespace hunt {

class Component;

// Runs the routines of all components. A routine started here runs at once up to its first wait;
// tick() resumes the ones whose wait is over.
class RoutineScheduler {
public:
    struct Clock {
        double gameTime = 0;
        double realTime = 0;
        uint64_t frame = 0;
    };

    RoutineScheduler() { slots_.reserve(256); }
    ~RoutineScheduler();

    RoutineId start(Component* owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    bool isRunning(RoutineId id) const;
    size_t count() const;

    void tick(const Clock& clock);
    const Clock& clock() const { return clock_; }
    void setClock(const Clock& c) { clock_ = c; }
    void clear();

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        RoutineId id = 0;
        bool dead = false;
    };
    void resume(size_t index);
    bool due(const RoutineWait& w) const;
    void compact();
    void markStopped(RoutineId id);
    Slot* find(RoutineId id);
    const Slot* find(RoutineId id) const;

    std::vector<Slot> slots_;
    RoutineId nextId_ = 1;
    Clock clock_;
    int executing_ = 0;
};

}  // namespace hunt
