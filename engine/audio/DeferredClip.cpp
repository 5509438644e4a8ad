/*
 * Makes a clip on the first get() and hands the same one to later callers. Once done_ is set,
 * clip_ no longer changes and is read without the lock.
 */
#include "engine/audio/DeferredClip.h"

#include <exception>

#include "engine/core/Log.h"

namespace hunt {

DeferredClip::DeferredClip(std::string name, Make make) : name_(std::move(name)), make_(std::move(make)) {}

DeferredClip::DeferredClip(std::shared_ptr<const AudioClip> clip)
    : name_(clip ? clip->name() : std::string()), clip_(std::move(clip)), done_(true) {}

std::shared_ptr<const AudioClip> DeferredClip::get() {
    if (done_.load(std::memory_order_acquire)) return clip_;
    std::lock_guard lock(making_);
    // Checked again, as another thread may have made it during the wait.
    if (!done_.load(std::memory_order_relaxed)) {
        try {
            auto clip = std::make_shared<AudioClip>(make_());
            clip->setName(name_);
            clip_ = std::move(clip);
        } catch (const std::exception& e) {
            Log::error(std::string("sound: ") + e.what() + "; '" + name_ + "' stays silent");
        }
        make_ = nullptr;  // frees the recipe or the recording's bytes
        // Set after a failure too, so a failed making is not tried again.
        done_.store(true, std::memory_order_release);
    }
    return clip_;
}

}  // namespace hunt
