#include "engine/tween/TweenHandle.h"

#include "engine/core/Engine.h"

namespace hunt {

TweenData* TweenHandle::data() const {
    // The system lives as long as its engine; check that it is still the running one's.
    Engine* engine = Engine::currentOrNull();
    if (!system_ || !engine || engine->system<TweenSystem>() != system_) return nullptr;
    return system_->find(id_);
}

TweenHandle& TweenHandle::delay(float seconds) {
    if (TweenData* t = data(); t && !t->begun) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::ease(Ease e) {
    if (TweenData* t = data()) t->ease = e;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (TweenData* t = data()) t->onComplete = std::move(callback);
    return *this;
}

bool TweenHandle::isActive() const {
    TweenData* t = data();
    return t && t->target;
}

void TweenHandle::stop() {
    if (data()) system_->stop(id_);
}

}  // namespace hunt
