/*
 * Runs one frame of input as a pipeline. Events from the scripted source and then from the added
 * sources collect in events_, are applied in that order to state_, and the pointer actions that
 * result go out to the listeners. The constructor gives state_ a callback that asks the listeners
 * about a press position, so a listener must be registered before the press is applied to have a
 * say in it.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace hunt {

InputSystem::InputSystem() {
    events_.reserve(256);
    listenerScratch_.reserve(8);
    // The callback captures this and reads listeners_ at call time, so later additions and
    // removals count. The first listener to say yes ends the search.
    state_.takesPointer = [this](Vector2 position) {
        for (PointerListener* l : listeners_)
            if (l->takesPointerAt(position)) return true;
        return false;
    };
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<InputSystem>() : nullptr;
}

InputSource* InputSystem::addSource(std::unique_ptr<InputSource> source) {
    // The vector owns the source; the returned raw pointer survives growth of the vector and is
    // the handle for removeSource(), which destroys the source.
    sources_.push_back(std::move(source));
    return sources_.back().get();
}

void InputSystem::removeSource(InputSource* source) {
    std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
}

void InputSystem::addPointerListener(PointerListener* listener) {
    // Null is ignored, and so is a second registration, which would otherwise deliver each action
    // twice.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void InputSystem::removePointerListener(PointerListener* listener) {
    std::erase(listeners_, listener);
}

void InputSystem::input(Engine& engine) {
    update(engine.time().unscaledDeltaTime);
}

void InputSystem::update(float realDeltaTime) {
    state_.beginFrame();
    events_.clear();
    scripted_.poll(events_);
    for (auto& s : sources_) s->poll(events_);
    for (const InputEvent& e : events_) state_.apply(e);
    state_.endFrame(realDeltaTime);

    // A listener may add or remove listeners while it is told: tell the ones of this moment.
    listenerScratch_.assign(listeners_.begin(), listeners_.end());
    // The scratch copy keeps iteration valid, and the lookup in listeners_ skips one removed by an
    // earlier callback. If A removes B during a press, B misses that press too, and its pointer is
    // compared but not followed. One added now is first told in the next update.
    for (const PointerAction& p : state_.pointerActions())
        for (PointerListener* l : listenerScratch_)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
                l->onPointerAction(p);
}

}  // namespace hunt
