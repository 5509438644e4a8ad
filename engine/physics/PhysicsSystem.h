#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/world/BodyId.h"

namespace hunt {

class Collider;
class Engine;
class PhysicsWorld;

// The engine's physics: owns the PhysicsWorld and runs it in the physics steps. Each step pushes
// the colliders' shapes, layers and the poses of transforms that moved, steps the world, writes
// dynamic bodies' poses back to their transforms, then calls onTriggerEnter(other collider) on the
// enabled components of both objects of every trigger entered in that step (and on the objects of
// their Rigidbodies when those differ).
//
// install() at start-up; of() installs one on first use when the program did not.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem& install(Engine& engine);
    static PhysicsSystem& of(Engine& engine);
    static PhysicsSystem* find(const Engine& engine);
    static PhysicsSystem* current();  // the running engine's, or null

    PhysicsWorld& world() { return *world_; }
    const PhysicsWorld& world() const { return *world_; }
    size_t colliderCount() const { return colliders_.size(); }
    uint64_t stepCount() const { return steps_; }
    // Whether ray queries of game code meet trigger colliders.
    bool queriesHitTriggers = true;

    // The collider a body belongs to, or null.
    Collider* colliderOf(BodyId body) const;

    // Pushes pending pose and shape changes to the world now (queries between steps see them).
    void syncTransforms();

    void physicsStep(Engine& engine, float dt) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

    // For the colliders.
    void enlist(Collider* collider);
    void delist(Collider* collider);

private:
    void dispatchTriggers();

    std::unique_ptr<PhysicsWorld> world_;
    std::vector<Collider*> colliders_;
    uint64_t steps_ = 0;
};

}  // namespace hunt
