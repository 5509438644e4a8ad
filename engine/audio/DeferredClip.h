#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioClip.h"

namespace hunt {

// A clip made the first time it is needed: synthesised from its recipe or decoded from its
// recording. Any thread may ask for it; the first to ask makes it and the others wait for that
// making, so a clip is made once. What the making reads is its own copy (the recipe, the file's
// bytes), never the engine's state, so the clip preparer's thread can make it while the game runs.
class DeferredClip {
public:
    // Makes the clip; may throw (logged, and the clip is then null).
    using Make = std::function<AudioClip()>;

    DeferredClip(std::string name, Make make);
    // Already made.
    explicit DeferredClip(std::shared_ptr<const AudioClip> clip);
    DeferredClip(const DeferredClip&) = delete;
    DeferredClip& operator=(const DeferredClip&) = delete;

    const std::string& name() const { return name_; }
    // The clip, made now on the calling thread when nobody has made it yet; null when the making
    // failed.
    std::shared_ptr<const AudioClip> get();
    // Made (or failed) already: get() returns at once.
    bool ready() const { return done_.load(std::memory_order_acquire); }

private:
    const std::string name_;
    std::mutex making_;
    Make make_;                                // emptied once made
    std::shared_ptr<const AudioClip> clip_;    // written once, before done_ is set
    std::atomic<bool> done_{false};
};

}  // namespace hunt
