#pragma once
#include <cstdint>

namespace hunt {

// Keeps the GL at most two frames behind the application: a fence goes in after each frame's
// commands, and before a frame begins the fence of the frame two before it is waited for. Without
// it nothing waits for software GL when no display paces the swaps (offscreen, or frames drawn
// without a swap), and queued frames pile up in memory. Needs a current context.
class FramePacer {
public:
    static constexpr int kMaxFramesInFlight = 2;

    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Before the frame's first command: waits until fewer than two earlier frames are unfinished.
    void beginFrame();
    // After the frame's last command: fences it and hands it to the GL.
    void endFrame();
    // Frames handed to the GL that it has not finished yet (asks the GL).
    int framesInFlight() const;
    // Frames begun so far whose fence had to be waited for.
    uint64_t waits() const { return waits_; }

private:
    // Fences of the last frames, oldest first; one more slot than may be in flight, so that a
    // frame's fence can be placed before the oldest is let go.
    void* fences_[kMaxFramesInFlight + 1] = {};
    int count_ = 0;
    uint64_t waits_ = 0;
};

}  // namespace hunt
