#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace hunt {

class Component;
struct OperationInfo;

// Delayed and repeating calls of named operations, in game time.
class Invoker {
public:
    Invoker() { calls_.reserve(128); }

    void schedule(Component* target, const OperationInfo* op, double due, float repeat,
                  uint64_t frame);
    void cancel(const Component* target);
    void cancel(const Component* target, std::string_view operation);
    bool isPending(const Component* target, std::string_view operation) const;
    size_t count() const;
    // Calls what is due at `now`; a call scheduled in this frame waits for the next one.
    void tick(double now, uint64_t frame);
    void clear() { calls_.clear(); }

private:
    struct Call {
        Component* target;
        const OperationInfo* op;
        double due;
        float repeat;  // < 0: once
        uint64_t frame;
        bool dead;
    };
    std::vector<Call> calls_;
    bool ticking_ = false;
};

}  // namespace hunt
