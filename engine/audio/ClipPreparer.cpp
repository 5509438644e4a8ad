/*
 * Feeds a queue of clips through one worker thread. prepare() fills the queue, run() empties it
 * from the front, and finish() sleeps until nothing is queued or being made. One mutex guards the
 * queue and both flags, and the worker lets go of it while it makes a clip.
 */
#include "engine/audio/ClipPreparer.h"

namespace hunt {

ClipPreparer::~ClipPreparer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ClipPreparer::prepare(const std::vector<std::shared_ptr<DeferredClip>>& clips) {
    {
        std::lock_guard lock(mutex_);
        for (const auto& c : clips)
            if (c && !c->ready()) queue_.push_back(c);
        if (queue_.empty()) return;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void ClipPreparer::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

size_t ClipPreparer::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void ClipPreparer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::shared_ptr<DeferredClip> clip = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is let go, so finish() does not take an emptied queue for finished
        // work.
        busy_ = true;
        lock.unlock();
        clip->get();  // made here unless the game's thread got to it first
        // Dropped before busy_ is cleared, so the worker holds no clip once finish() returns.
        clip.reset();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace hunt
