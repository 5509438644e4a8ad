#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"
#include "engine/input/PointerListener.h"
#include "engine/input/ScriptedInput.h"

namespace hunt {

// Runs in the input phase of every frame: starts the frame's input state, gathers the events of
// every source (the built-in scripted source first, then the others in the order they were
// added), applies them, computes the axes in real time (slow motion does not slow the keys), and
// hands the frame's pointer actions to the listeners. The listeners (the interface) go first: a
// pointer that one of them takes as it goes down is marked taken and kept from the game (see
// InputState).
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // The running engine's input system, or null when it has none.
    static InputSystem* current();

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }
    ScriptedInput& scripted() { return scripted_; }

    InputSource* addSource(std::unique_ptr<InputSource> source);
    void removeSource(InputSource* source);
    // Listeners are not owned; remove one before it goes away. They are asked, in the order they
    // were added, whether they take each pointer that goes down.
    void addPointerListener(PointerListener* listener);
    void removePointerListener(PointerListener* listener);

    void input(Engine& engine) override;
    // The same, with a chosen real frame time, for callers without an engine.
    void update(float realDeltaTime);

private:
    InputState state_;
    ScriptedInput scripted_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<PointerListener*> listeners_;
    std::vector<PointerListener*> listenerScratch_;
    std::vector<InputEvent> events_;
};

}  // namespace hunt
