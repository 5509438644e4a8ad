#pragma once

namespace hunt {

// Something that finishes over several frames (an asynchronous scene load, a web request).
// Routines can wait for one with co_await waitFor(op).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.f : 0.f; }
};

}  // namespace hunt
