/*
 * Keeps a list of colliders in line with a PhysicsWorld and turns its trigger events into
 * component callbacks. Enlisting attaches a collider's body and delisting detaches it. A step
 * first pushes object changes into the world, then simulates, lets the colliders take up the
 * results, and last delivers the events, so callbacks run after the sync. The list holds plain
 * pointers, so a collider must be delisted before it is destroyed.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/PhysicsWorld.h"

namespace hunt {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Colliders that outlive the system (the engine drops systems before scenes) must not
    // reach back into it.
    std::vector<Collider*> left;
    // Emptying the member first means a delist during detachment finds nothing. The world still
    // exists here, as members are destroyed after the destructor body.
    left.swap(colliders_);
    for (Collider* c : left) c->detachBody(*this);
}

PhysicsSystem& PhysicsSystem::install(Engine& engine) {
    if (PhysicsSystem* s = find(engine)) return *s;
    return *static_cast<PhysicsSystem*>(engine.addSystem(std::make_unique<PhysicsSystem>()));
}

PhysicsSystem& PhysicsSystem::of(Engine& engine) { return install(engine); }

PhysicsSystem* PhysicsSystem::find(const Engine& engine) { return engine.system<PhysicsSystem>(); }

// Unlike of(), this does not install a system.
PhysicsSystem* PhysicsSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? find(*e) : nullptr;
}

Collider* PhysicsSystem::colliderOf(BodyId body) const {
    return static_cast<Collider*>(world_->owner(body));
}

void PhysicsSystem::enlist(Collider* c) {
    // A repeated enlist is ignored, so a collider is attached once and synced once per pass.
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    colliders_.push_back(c);
    c->attachBody(*this);
}

void PhysicsSystem::delist(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    c->detachBody(*this);
}

void PhysicsSystem::syncTransforms() {
    // Indexing with a fresh size() check tolerates colliders being added during the sync, where an
    // iterator could be invalidated.
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->syncBeforeStep(*this);
}

void PhysicsSystem::physicsStep(Engine&, float dt) {
    syncTransforms();
    world_->step(dt);
    ++steps_;
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->syncAfterStep(*this);
    dispatchTriggers();
}

void PhysicsSystem::dispatchTriggers() {
    const auto& events = world_->triggerEvents();
    if (events.empty()) return;
    // Everything is taken as handles first: a callback may destroy objects.
    struct Entry {
        Ref<Collider> a, b;
    };
    std::vector<Entry> entries;
    for (const TriggerEvent& e : events) {
        if (e.kind != TriggerEventKind::Enter || !e.triggerOwner || !e.otherOwner) continue;
        entries.push_back({static_cast<Collider*>(e.triggerOwner), static_cast<Collider*>(e.otherOwner)});
    }
    std::vector<Ref<Component>> receivers;
    auto deliver = [&](Collider* self, Collider* other) {
        receivers.clear();
        GameObject* own = self->gameObject();
        for (const auto& c : own->components()) receivers.emplace_back(c.get());
        // A Rigidbody on the same object is skipped, since its components are already listed and
        // would be called twice.
        if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != own)
            for (const auto& c : rb->gameObject()->components()) receivers.emplace_back(c.get());
        for (const Ref<Component>& r : receivers) {
            Component* c = r.get();
            // Checked just before the call, because an earlier callback may have destroyed or
            // disabled this receiver.
            if (!c || !c->isActiveAndEnabled() || c->engineState().destroying) continue;
            if (!other->isActiveAndEnabled()) return;
            c->onTriggerEnter(other);
        }
    };
    for (const Entry& e : entries) {
        if (e.a && e.b) deliver(e.a.get(), e.b.get());
        // Tested again because the first delivery may have destroyed either collider.
        if (e.a && e.b) deliver(e.b.get(), e.a.get());
    }
}

void PhysicsSystem::sceneUnloading(Engine&, Scene& scene) {
    // Gathered first, since delist erases from colliders_ and would invalidate a loop over it.
    std::vector<Collider*> leaving;
    for (Collider* c : colliders_)
        if (c->gameObject() && c->gameObject()->scene() == &scene) leaving.push_back(c);
    for (Collider* c : leaving) delist(c);
}

}  // namespace hunt
