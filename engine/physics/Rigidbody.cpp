/*
 * Forwards body calls to the physics world without owning a body: each call searches afresh for
 * the first enabled collider on or under the object and uses that collider's body. While there is
 * none, velocities are stored until bodyAttached() hands them over, but forces, torques, sleep and
 * wake requests are dropped. Settings are compared with the values last sent, and only the
 * differing ones are pushed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/world/PhysicsWorld.h"

namespace hunt {

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints)
        .op("WakeUp", &Rigidbody::wakeUp)
        .op("Sleep", &Rigidbody::sleep);
}

namespace {
// The first enabled collider on an active object, without building lists: colliders ask for
// this every physics step.
Collider* firstCollider(const GameObject& o) {
    // A collider marked as destroying can still be in the component list, so it is passed over
    // here.
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->engineState().destroying && col->isActiveAndEnabled())
            return col;
    return nullptr;
}
// Depth first under `t` (not `t` itself), in the order getComponentsInChildren gives.
Collider* firstColliderBelow(const Transform& t, const Rigidbody& rb) {
    for (Transform* child : t.children()) {
        const GameObject& o = *child->gameObject();
        // Nothing under an inactive object is active in the hierarchy, so the whole branch is
        // skipped.
        if (!o.activeInHierarchy()) continue;
        // The collider must find this Rigidbody when looking up its parents; one that belongs to a
        // nested Rigidbody is left to that one.
        if (Collider* c = firstCollider(o); c && o.getComponentInParent<Rigidbody>() == &rb) return c;
        if (Collider* c = firstColliderBelow(*child, rb)) return c;
    }
    return nullptr;
}
}  // namespace

Collider* Rigidbody::drivenCollider() const {
    GameObject* self = gameObject();
    if (!self) return nullptr;
    if (Collider* c = firstCollider(*self)) return c;
    if (!self->activeInHierarchy()) return nullptr;
    return firstColliderBelow(*self->transform(), *this);
}

BodyId Rigidbody::body() const {
    BodyId id;
    worldOf(id);
    return id;
}

// Writes `id` only when it returns a world, so callers must test the result before using `id`.
// Null means no running system, no usable collider, or a collider whose body is not valid yet.
PhysicsWorld* Rigidbody::worldOf(BodyId& id) const {
    PhysicsSystem* system = PhysicsSystem::current();
    Collider* c = system ? drivenCollider() : nullptr;
    if (!c || !c->body().valid()) return nullptr;
    id = c->body();
    return &system->world();
}

void Rigidbody::bodyAttached(Collider& collider, PhysicsWorld& world) {
    // Back to -1 everywhere, which no ordinary setting equals, so pushSettings() sends them all to
    // the new body.
    applied_ = {};
    pushSettings(world, collider.body());
    if (pendingVelocity_) world.setVelocity(collider.body(), velocity_);
    if (pendingAngular_) world.setAngularVelocity(collider.body(), angularVelocity_);
    pendingVelocity_ = pendingAngular_ = false;
}

// Each assignment inside a call records the value as it sends it: raising mass from 1 to 3 sends 3
// once, and the next call finds 3 equal to 3. The two bools are recorded as ints so that -1 can
// mean not sent yet.
void Rigidbody::pushSettings(PhysicsWorld& world, BodyId id) {
    Applied& a = applied_;
    if (a.mass != mass) world.setMass(id, a.mass = mass);
    if (a.drag != drag) world.setDrag(id, a.drag = drag);
    if (a.angularDrag != angularDrag) world.setAngularDrag(id, a.angularDrag = angularDrag);
    if (a.useGravity != int(useGravity)) world.setUseGravity(id, (a.useGravity = int(useGravity)) != 0);
    if (a.kinematic != int(isKinematic)) world.setKinematic(id, (a.kinematic = int(isKinematic)) != 0);
    if (a.constraints != constraints) world.setConstraints(id, uint32_t(a.constraints = constraints));
}

Vector3 Rigidbody::velocity() const {
    BodyId id;
    PhysicsWorld* w = worldOf(id);
    return w ? w->velocity(id) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) return w->setVelocity(id, v);
    velocity_ = v;
    pendingVelocity_ = true;
}

Vector3 Rigidbody::angularVelocity() const {
    BodyId id;
    PhysicsWorld* w = worldOf(id);
    return w ? w->angularVelocity(id) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 v) {
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) return w->setAngularVelocity(id, v);
    angularVelocity_ = v;
    pendingAngular_ = true;
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) w->addForce(id, force, mode);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 point, ForceMode mode) {
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) w->addForceAtPosition(id, force, point, mode);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) w->addTorque(id, torque, mode);
}

// Turns the vector from the object's axes to world axes first, since addForce() passes its force
// on unchanged.
void Rigidbody::addRelativeForce(Vector3 localForce, ForceMode mode) {
    addForce(transform()->transformDirection(localForce), mode);
}

bool Rigidbody::isSleeping() const {
    BodyId id;
    PhysicsWorld* w = worldOf(id);
    return w && w->isSleeping(id);
}

void Rigidbody::sleep() {
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) w->sleep(id);
}

void Rigidbody::wakeUp() {
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) w->wakeUp(id);
}

void Rigidbody::movePosition(Vector3 position) {
    // The transform moves first because the collider may sit on a child, whose world pose follows
    // from it. With an unscaled, unturned child 1 above this object, moving to height 5 puts the
    // body at height 6.
    transform()->setPosition(position);
    BodyId id;
    if (PhysicsWorld* w = worldOf(id)) {
        Collider* c = drivenCollider();
        w->setPose(id, c->transform()->position(), c->transform()->rotation());
    }
}

}  // namespace hunt
