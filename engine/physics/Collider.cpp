/*
 * Keeps a collider's physics body in agreement with its transform, its settings and the Rigidbody
 * above it. attachBody creates the body through rebuild; syncBeforeStep compares the current state
 * with what was last pushed and sends the differences; syncAfterStep brings a simulated pose back
 * to the transforms. The pushed pose links the two syncs, since any departure from it means that
 * something else moved the object. Derived classes supply makeShape and shapeKey, and the same
 * shape also gives the triangles for a navmesh bake.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/PhysicsWorld.h"

namespace hunt {

namespace {

// Exact on purpose, so even the smallest move counts. A quaternion and its negative are the same
// turn but compare as different, which costs one needless update at most.
bool samePose(Vector3 p, Quaternion q, Vector3 p2, Quaternion q2) {
    return p == p2 && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}

// Appends the two triangles of a quad, wound so that (b - a) x (c - a) points along `outward`.
void addQuad(std::vector<Vector3>& v, std::vector<uint32_t>& idx, Vector3 a, Vector3 b, Vector3 c,
             Vector3 d, Vector3 outward) {
    // Swapping b and d reverses the winding but keeps the outline and the a-c diagonal. Direction
    // matters to the bake: Recast marks only triangles that face upward as walkable.
    if (Vector3::dot(Vector3::cross(b - a, c - a), outward) < 0) std::swap(b, d);
    // The lists may already hold other colliders' triangles, so indices start from the current
    // vertex count.
    const auto base = static_cast<uint32_t>(v.size());
    v.insert(v.end(), {a, b, c, d});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addBox(std::vector<Vector3>& v, std::vector<uint32_t>& idx, Vector3 center, Vector3 half,
            Vector3 position, Quaternion rotation) {
    auto corner = [&](float sx, float sy, float sz) {
        return position + rotation * (center + Vector3{half.x * sx, half.y * sy, half.z * sz});
    };
    // Each face is an axis and a side, with u and w as the other two axes. For axis 1 and s = 1
    // that is the top: u is Z, w is X, and the corners run round it from (-1, 1, -1). The same
    // corner order winds inward on the negative sides, which addQuad puts right.
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.f, 1.f}) {
            Vector3 n{};
            n[axis] = s;
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            Vector3 c[4];
            const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                Vector3 k{};
                k[axis] = s;
                k[u] = su[i];
                k[w] = sw[i];
                c[i] = corner(k.x, k.y, k.z);
            }
            addQuad(v, idx, c[0], c[1], c[2], c[3], rotation * n);
        }
    }
}

}  // namespace

Collider::~Collider() = default;

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

Rigidbody* Collider::attachedRigidbody() const {
    // With a body the answer is the Rigidbody noted at the last rebuild; without one the parents
    // are searched, so it also works before physics has the collider.
    if (body_.valid()) return rigidbody_;
    return gameObject() ? gameObject()->getComponentInParent<Rigidbody>() : nullptr;
}

// Without a body this is a box of no size at the object's position, or at the origin when there is
// no transform.
Aabb Collider::bounds() const {
    if (system_ && body_.valid()) return system_->world().bounds(body_);
    const Vector3 p = transform() ? transform()->position() : Vector3{};
    return {p, p};
}

void Collider::worldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    position = t->position();
    rotation = t->rotation();
}

void Collider::onEnable() {
    PhysicsSystem::of(Engine::current()).enlist(this);
}

void Collider::onDisable() {
    if (system_) system_->delist(this);
}

void Collider::onDestroy() {
    if (system_) system_->delist(this);
}

// Asked before every step, so the search up the parents is repeated only when the structure
// version has moved on. A change of hierarchy that left the version alone would leave this answer
// stale.
Rigidbody* Collider::parentRigidbody() const {
    const uint64_t now = GameObject::structureVersion();
    if (foundAtVersion_ != now) {
        foundRigidbody_ = gameObject()->getComponentInParent<Rigidbody>();
        foundAtVersion_ = now;
    }
    return foundRigidbody_;
}

Collider::Role Collider::wantedRole(Rigidbody*& rb) const {
    rb = parentRigidbody();
    if (!rb) return Role::Static;
    // One collider drives the Rigidbody; the others under it follow their transforms.
    return rb->drivenCollider() == this ? Role::Driven : Role::Follower;
}

void Collider::attachBody(PhysicsSystem& system) {
    system_ = &system;
    rebuild(system);
}

void Collider::detachBody(PhysicsSystem& system) {
    if (body_.valid()) system.world().removeBody(body_);
    body_ = {};
    rigidbody_ = nullptr;
    system_ = nullptr;
}

// Replaces the body and records all that syncBeforeStep later compares: role, Rigidbody, scale,
// shape key, layer, trigger flag and pose. A field that makeShape reads must also be in shapeKey,
// or changing it will not reach the body.
void Collider::rebuild(PhysicsSystem& system) {
    PhysicsWorld& world = system.world();
    if (body_.valid()) world.removeBody(body_);
    Rigidbody* rb = nullptr;
    role_ = wantedRole(rb);
    rigidbody_ = rb;
    scale_ = transform()->lossyScale();
    key_.clear();
    shapeKey(key_);
    layer_ = gameObject()->layer();
    trigger_ = isTrigger;

    BodyDesc d;
    d.shape = makeShape(scale_);
    worldPose(d.position, d.rotation);
    pushedPosition_ = d.position;
    pushedRotation_ = d.rotation;
    d.layer = layer_;
    d.trigger = trigger_;
    d.owner = static_cast<Collider*>(this);
    // Meshes and heightfields stay static even under a Rigidbody. Of the rest, only a driving
    // collider that is neither a trigger nor kinematic is simulated.
    const bool meshLike = d.shape.type == ShapeType::TriangleMesh || d.shape.type == ShapeType::Heightfield;
    if (role_ == Role::Static || meshLike)
        d.motion = MotionType::Static;
    else if (role_ == Role::Driven && !rb->isKinematic && !trigger_)
        d.motion = MotionType::Dynamic;
    else
        d.motion = MotionType::Kinematic;
    if (rb) {
        d.mass = rb->mass;
        d.drag = rb->drag;
        d.angularDrag = rb->angularDrag;
        d.useGravity = rb->useGravity;
    }
    body_ = world.addBody(std::move(d));
    // rb is not null here, since wantedRole gives Driven only when it found a Rigidbody.
    if (role_ == Role::Driven) rb->bodyAttached(*this, world);
}

void Collider::syncBeforeStep(PhysicsSystem& system) {
    PhysicsWorld& world = system.world();
    Rigidbody* rb = nullptr;
    const Role role = wantedRole(rb);
    keyScratch_.clear();
    shapeKey(keyScratch_);
    const Vector3 scale = transform()->lossyScale();
    // These changes can alter the motion type or the link to the Rigidbody, so the body is made
    // anew, and rebuild already takes in the current shape, layer and pose. Lesser changes below
    // are applied to the existing body.
    if (role != role_ || rb != rigidbody_ || isTrigger != trigger_ || !body_.valid()) {
        rebuild(system);
        return;
    }
    if (keyScratch_ != key_ || !(scale == scale_)) {
        // Swapping keeps both vectors' storage, so comparing keys each step need not allocate.
        key_.swap(keyScratch_);
        scale_ = scale;
        world.setShape(body_, makeShape(scale_));
    }
    if (gameObject()->layer() != layer_) world.setLayer(body_, layer_ = gameObject()->layer());

    Vector3 p;
    Quaternion q;
    worldPose(p, q);
    if (role_ == Role::Driven) {
        rb->pushSettings(world, body_);
        // A dynamic body is teleported only when game code moved its transform.
        if (!samePose(p, q, pushedPosition_, pushedRotation_)) world.setPose(body_, p, q);
    } else if (!samePose(p, q, pushedPosition_, pushedRotation_)) {
        world.setPose(body_, p, q);
    }
    pushedPosition_ = p;
    pushedRotation_ = q;
}

void Collider::syncAfterStep(PhysicsSystem& system) {
    if (role_ != Role::Driven || !body_.valid()) return;
    PhysicsWorld& world = system.world();
    // A driving collider can still have a kinematic or static body; those take their pose from the
    // transform, so there is nothing to bring back.
    if (world.motionType(body_) != MotionType::Dynamic) return;
    const Vector3 p = world.position(body_);
    const Quaternion q = world.rotation(body_);
    // A body that did not move leaves its transform untouched.
    if (samePose(p, q, pushedPosition_, pushedRotation_)) return;
    Transform* own = transform();
    Transform* rbt = rigidbody_->transform();
    if (own == rbt) {
        own->setPositionAndRotation(p, q);
    } else {
        // The body is a child's shape: move the Rigidbody's object so the child lands on the pose.
        const Quaternion relRot = Quaternion::inverse(rbt->rotation()) * own->rotation();
        const Vector3 relPos = rbt->inverseTransformPoint(own->position());
        // The child's rotation is the parent's times relRot, so the parent's is solved from the
        // body's by undoing relRot on the right.
        const Quaternion rbRot = q * Quaternion::inverse(relRot);
        // inverseTransformPoint divided the scale out, so it is put back before turning the
        // offset. With parent scale 2 and the child 2 units away along X, relPos is 1 and scaled
        // is 2; a body at x = 5 without rotation puts the parent at x = 3.
        const Vector3 scaled = Vector3::scale(relPos, rbt->lossyScale());
        rbt->setPositionAndRotation(p - rbRot * scaled, rbRot);
    }
    // What the transform reads back now, so the next step sees no outside move.
    worldPose(pushedPosition_, pushedRotation_);
}

// Works from the transform and makeShape, not from the body, so it needs no physics. Scale is
// already inside the shape; only rotation and position are applied here.
void Collider::appendWorldTriangles(std::vector<Vector3>& v, std::vector<uint32_t>& idx) const {
    const ShapeDesc s = makeShape(transform()->lossyScale());
    Vector3 p;
    Quaternion q;
    worldPose(p, q);
    switch (s.type) {
    case ShapeType::Box:
        addBox(v, idx, s.center, s.halfExtents, p, q);
        break;
    case ShapeType::Sphere:
        // Round shapes are given as their enclosing boxes, which keeps the triangle count at
        // twelve.
        addBox(v, idx, s.center, Vector3::one() * s.radius, p, q);
        break;
    case ShapeType::Capsule: {
        Vector3 half = Vector3::one() * s.radius;
        // Half the full height runs along the capsule's axis: radius 0.5 and height 2 along Y give
        // half extents (0.5, 1, 0.5).
        half[std::clamp(s.axis, 0, 2)] = std::max(s.radius, s.height * 0.5f);
        addBox(v, idx, s.center, half, p, q);
        break;
    }
    case ShapeType::TriangleMesh: {
        const auto base = static_cast<uint32_t>(v.size());
        for (Vector3 local : s.vertices) v.push_back(p + q * (s.center + local));
        for (uint32_t i : s.indices) idx.push_back(base + i);
        break;
    }
    case ShapeType::Heightfield: {
        // A cell needs two samples each way; with fewer there is no surface to add.
        if (s.columns < 2 || s.rows < 2) break;
        const auto base = static_cast<uint32_t>(v.size());
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.columns; ++c) {
                // Heights are stored row by row: with 3 columns, column 1 of row 2 is entry 7.
                const Vector3 local{c * s.cellSizeX, s.heights[size_t(r) * s.columns + c], r * s.cellSizeZ};
                v.push_back(p + q * (s.center + local));
            }
        const auto at = [&](int c, int r) { return base + uint32_t(r * s.columns + c); };
        // One cell fewer than samples each way, two triangles per cell. Going to the next row
        // before the next column makes them face up on an unrotated object.
        for (int r = 0; r + 1 < s.rows; ++r)
            for (int c = 0; c + 1 < s.columns; ++c)
                idx.insert(idx.end(), {at(c, r), at(c, r + 1), at(c + 1, r), at(c + 1, r), at(c, r + 1),
                                       at(c + 1, r + 1)});
        break;
    }
    }
}

}  // namespace hunt
