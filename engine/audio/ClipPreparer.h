#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/DeferredClip.h"

namespace hunt {

// Makes clips ahead of their first use on a thread of its own, one after another in the order they
// were handed over, so a shot or a hit sounds without the frame stopping to synthesise it. A clip
// asked for on the game's thread before the preparer reaches it is made there at once (or, when
// the preparer is making it, the game's thread waits for that making): it is never silent. The
// thread shares nothing with the game but the DeferredClips (each made under its own lock) and
// this queue (under the preparer's lock); it starts with the first clips handed over.
class ClipPreparer {
public:
    ClipPreparer() = default;
    // Clips not started yet are dropped; a making under way is finished first.
    ~ClipPreparer();
    ClipPreparer(const ClipPreparer&) = delete;
    ClipPreparer& operator=(const ClipPreparer&) = delete;

    // Queues the clips not made yet.
    void prepare(const std::vector<std::shared_ptr<DeferredClip>>& clips);
    // Blocks until every clip handed over is made (tests, benchmarks).
    void finish();
    // Clips handed over and not made yet.
    size_t pending() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<DeferredClip>> queue_;
    bool busy_ = false, stopping_ = false;
    std::thread thread_;
};

}  // namespace hunt
