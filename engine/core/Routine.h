#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace hunt {

using RoutineId = uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, GameTime, RealTime, Condition, Async, Child };
    Kind kind = Kind::None;
    double until = 0;
    uint64_t frame = 0;  // frame in which the wait began; a wait lasts at least one frame
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    bool childDone = false;
};

// A resumable routine owned by a component: a C++20 coroutine that waits with
// co_await seconds(0.5f), realSeconds(2), nextFrame(), waitUntil(cond), waitFor(op), or another
// routine (co_await otherRoutine()).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        Handle child;      // a nested routine handed over to the scheduler after this suspension
        Handle parent;     // the routine waiting for this one
        RoutineId id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept {
                if (Handle p = h.promise().parent) p.promise().wait.childDone = true;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait::Kind kind;
    double amount = 0;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (stretched by the time scale).
inline detail::WaitAwaiter seconds(float s) {
    return detail::WaitAwaiter{RoutineWait::Kind::GameTime, s, {}, {}};
}
// Waits this many seconds of real time.
inline detail::WaitAwaiter realSeconds(float s) {
    return detail::WaitAwaiter{RoutineWait::Kind::RealTime, s, {}, {}};
}
inline detail::WaitAwaiter nextFrame() { return detail::WaitAwaiter{RoutineWait::Kind::Frame, 0, {}, {}}; }
// Checked once a frame, from the next frame on.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return detail::WaitAwaiter{RoutineWait::Kind::Condition, 0, std::move(condition), {}};
}
inline detail::WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> op) {
    return detail::WaitAwaiter{RoutineWait::Kind::Async, 0, {}, std::move(op)};
}
inline detail::ChildAwaiter operator co_await(Routine&& child) { return {std::move(child)}; }

}  // namespace hunt
