#pragma once

namespace hunt {

class Engine;
class Scene;

// A part of the engine that joins the frame at fixed points: physics, animation, tweens, drawing,
// sound, input. Each phase runs the systems in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void input(Engine&) {}
    // After every enabled component's fixedUpdate of one physics step.
    virtual void physicsStep(Engine&, float /*dt*/) {}
    // Clip animation and tweens, after routines and delayed calls.
    virtual void animate(Engine&, float /*dt*/) {}
    // After lateUpdate: drawing, the interface, sound.
    virtual void draw(Engine&) {}
    virtual void endOfFrame(Engine&) {}
    // A scene has become active / is about to be unloaded.
    virtual void sceneActivated(Engine&, Scene&) {}
    virtual void sceneUnloading(Engine&, Scene&) {}
};

}  // namespace hunt
