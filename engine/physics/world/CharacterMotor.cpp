#include "engine/physics/world/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world/PhysicsWorldImpl.h"

namespace hunt {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kTiny = 1e-6f;

// What a controller's capsule stops at: not itself, not triggers, only layers the matrix lets meet.
bool blocks(const PhysicsWorld::Impl& w, const btCollisionObject* self, int layer, const btCollisionObject* o) {
    if (o == self) return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    return w.layersCollide(layer, w.recordOf(o).layer);
}

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsWorld::Impl& w, const btCollisionObject* s, int l, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(w), self(s), layer(l), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(impl, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule moves along or away from do not stop it.
        if (n.dot(dir) > -1e-3f) return btScalar(1);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld::Impl& impl;
    const btCollisionObject* self;
    int layer;
    btVector3 dir;
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const PhysicsWorld::Impl& w, const btCollisionObject* s, int l) : impl(w), self(s), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(impl, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < -1e-4f) {
            btVector3 n = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push += n * (-d);
            ++count;
        }
        return 0;
    }
    const PhysicsWorld::Impl& impl;
    const btCollisionObject* self;
    int layer;
    btVector3 push{0, 0, 0};
    int count = 0;
};

struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const PhysicsWorld::Impl& w, const btCollisionObject* s, int l, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), impl(w), self(s), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(impl, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const PhysicsWorld::Impl& impl;
    const btCollisionObject* self;
    int layer;
};

struct Hit {
    bool hit = false;
    float fraction = 1;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

// The capsule's view of the world for one move.
struct Mover {
    const PhysicsWorld::Impl& impl;
    const BodyRecord& rec;
    float skin;
    float cosSlope;

    const btConvexShape* shape() const { return static_cast<const btConvexShape*>(rec.shape.get()); }
    int layer() const { return rec.layer; }

    Hit sweep(const btVector3& from, const btVector3& to) const {
        Hit h;
        if ((to - from).length2() < kTiny * kTiny) return h;
        SweepCallback cb(impl, rec.object.get(), layer(), from, to);
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        impl.world->convexSweepTest(shape(), a, b, cb, 0);
        if (cb.hasHit()) {
            h.hit = true;
            h.fraction = cb.m_closestHitFraction;
            h.normal = cb.m_hitNormalWorld.length2() > kTiny ? cb.m_hitNormalWorld.normalized() : btVector3(0, 1, 0);
            h.point = cb.m_hitPointWorld;
        }
        return h;
    }

    bool walkable(const btVector3& n) const { return n.y() >= cosSlope - 1e-4f; }

    // The normal of the surface under a contact point, read with a short ray just inside the
    // capsule's footprint: a capsule resting on a ledge's edge sees the ledge top, not the edge.
    btVector3 groundNormal(const Hit& h, const btVector3& centre) const {
        btVector3 inward(centre.x() - h.point.x(), 0, centre.z() - h.point.z());
        if (inward.length2() > kTiny) inward = inward.normalized() * 0.02f;
        btVector3 from = h.point + inward + btVector3(0, 0.05f, 0);
        btVector3 to = from - btVector3(0, 0.15f, 0);
        RayFilter cb(impl, rec.object.get(), layer(), from, to);
        impl.world->rayTest(from, to, cb);
        if (cb.hasHit() && cb.m_hitNormalWorld.length2() > kTiny) {
            btVector3 n = cb.m_hitNormalWorld.normalized();
            if (n.y() < 0) n = -n;
            return n;
        }
        return h.normal;
    }

    // Pushes the capsule out of whatever it overlaps (something moved into it).
    btVector3 recover(btVector3 pos) const {
        btCollisionObject* self = rec.object.get();
        const btTransform saved = self->getWorldTransform();
        for (int i = 0; i < kRecoverIterations; ++i) {
            self->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
            PenetrationCallback cb(impl, self, layer());
            impl.world->contactTest(self, cb);
            if (cb.count == 0) break;
            pos += cb.push / float(cb.count);
        }
        self->setWorldTransform(saved);
        return pos;
    }

    // Moves along `motion`, sliding on what it meets. Outside the walking phase, or against
    // surfaces too steep to walk, the slide keeps to the horizontal so nothing steep is climbed.
    btVector3 slide(btVector3 pos, btVector3 motion, bool walking, uint32_t& flags) const {
        const btVector3 original = motion;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = motion.length();
            if (len < kTiny) break;
            Hit h = sweep(pos, pos + motion);
            if (!h.hit) {
                pos += motion;
                break;
            }
            const btVector3 dir = motion / len;
            const float travel = std::max(0.0f, h.fraction * len - skin);
            pos += dir * travel;
            btVector3 n = h.normal;
            if (walking) {
                flags |= n.y() < -0.3f ? kCollidedAbove : kCollidedSides;
                if (!walkable(n)) {
                    n.setY(0);
                    if (n.length2() < kTiny) break;
                    n.normalize();
                }
            }
            btVector3 rest = dir * (len - travel);
            rest -= n * rest.dot(n);
            if (rest.dot(original) <= 0) break;
            motion = rest;
        }
        return pos;
    }
};

}  // namespace

struct CharacterMotor::Attempt {
    btVector3 pos{0, 0, 0};
    uint32_t flags = 0;
    bool grounded = false;
    bool steppedUp = false;
    bool steepLanding = false;
};

CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterMotorDesc& desc)
    : world_(world),
      position_(desc.position.isFinite() ? desc.position : Vector3{}),
      height_(std::max(0.0f, desc.height)),
      radius_(std::max(0.001f, desc.radius)),
      stepOffset_(std::max(0.0f, desc.stepOffset)),
      slopeLimit_(std::clamp(desc.slopeLimit, 0.0f, 90.0f)),
      skin_(std::clamp(desc.skinWidth, 0.0001f, 0.1f)) {
    BodyDesc b;
    b.shape = ShapeDesc::capsule(radius_, std::max(height_, 2 * radius_));
    b.position = position_;
    b.layer = desc.layer;
    b.motion = MotionType::Kinematic;
    b.owner = desc.owner;
    body_ = world_.addBody(std::move(b));
    if (BodyRecord* rec = world_.impl().find(body_)) {
        rec->character = true;
        world_.impl().refreshRigidState(*rec);
    }
}

CharacterMotor::~CharacterMotor() { world_.removeBody(body_); }

void CharacterMotor::setPosition(Vector3 p) {
    if (!p.isFinite()) return;
    position_ = p;
    grounded_ = false;
    velocity_ = {};
    world_.setPose(body_, p, Quaternion{});
}

void CharacterMotor::setSize(float height, float radius) {
    height_ = std::max(0.0f, height);
    radius_ = std::max(0.001f, radius);
    world_.setShape(body_, ShapeDesc::capsule(radius_, std::max(height_, 2 * radius_)));
}

void CharacterMotor::setStepOffset(float s) { stepOffset_ = std::max(0.0f, s); }
void CharacterMotor::setSlopeLimit(float d) { slopeLimit_ = std::clamp(d, 0.0f, 90.0f); }

void CharacterMotor::setEnabled(bool enabled) {
    enabled_ = enabled;
    world_.setEnabled(body_, enabled);
}

CharacterMotor::Attempt CharacterMotor::attempt(Vector3 startV, Vector3 d, bool allowStep) const {
    const PhysicsWorld::Impl& impl = world_.impl();
    const BodyRecord& rec = *impl.find(body_);
    Mover m{impl, rec, skin_, std::cos(slopeLimit_ * 3.14159265f / 180.0f)};
    Attempt a;
    btVector3 pos = toBt(startV);

    const btVector3 horizontal(d.x, 0, d.z);
    const float stepUp = (allowStep && horizontal.length2() > kTiny * kTiny) ? stepOffset_ : 0.0f;

    // 1. Up: the step offset and any upward part of the move.
    const float up = stepUp + std::max(0.0f, d.y);
    float climbed = 0;
    if (up > 0) {
        Hit h = m.sweep(pos, pos + btVector3(0, up, 0));
        climbed = h.hit ? std::max(0.0f, h.fraction * up - skin_) : up;
        if (h.hit && d.y > 0) a.flags |= kCollidedAbove;
        pos.setY(pos.y() + climbed);
    }
    const float stepPart = std::min(climbed, stepUp);
    a.steppedUp = stepPart > 0;

    // 2. Across, sliding along walls and up walkable slopes.
    pos = m.slide(pos, horizontal, true, a.flags);

    // 3. Down: back by the step, by any downward part of the move, and (walking on ground) a
    // step further to keep to slopes and stairs going down.
    const float down = stepPart + std::max(0.0f, -d.y);
    const float snap = (grounded_ && d.y <= 0) ? stepOffset_ : 0.0f;
    const float probe = 2 * skin_ + 0.005f;
    const float reach = down + snap + probe;
    Hit h = m.sweep(pos, pos - btVector3(0, reach, 0));
    const btVector3 n = h.hit ? m.groundNormal(h, pos) : btVector3(0, 1, 0);
    const float hitDist = h.fraction * reach;
    if (h.hit && (hitDist <= down + probe || m.walkable(n))) {
        const float drop = std::max(0.0f, hitDist - skin_);
        pos.setY(pos.y() - drop);
        a.flags |= kCollidedBelow;
        a.grounded = true;
        if (!m.walkable(n)) {
            a.steepLanding = true;
            // Too steep to stand on: the rest of the fall slides down along it.
            const float left = down - drop;
            if (left > kTiny) pos = m.slide(pos, btVector3(0, -left, 0), false, a.flags);
        }
    } else {
        pos.setY(pos.y() - down);
    }
    a.pos = pos;
    return a;
}

uint32_t CharacterMotor::move(Vector3 displacement, float dt) {
    flags_ = 0;
    if (!enabled_ || !displacement.isFinite() || !world_.contains(body_)) return 0;
    const PhysicsWorld::Impl& impl = world_.impl();
    const BodyRecord& rec = *impl.find(body_);
    Mover m{impl, rec, skin_, std::cos(slopeLimit_ * 3.14159265f / 180.0f)};

    const Vector3 start = position_;
    const Vector3 from = fromBt(m.recover(toBt(start)));
    Attempt a = attempt(from, displacement, true);
    // Stepping up and coming down on something too steep to stand on (a slope, the edge of a
    // ledge too tall) would climb it a little each move, or bounce off it; such a move is made
    // again without the step.
    if (a.steppedUp && a.steepLanding) a = attempt(from, displacement, false);

    position_ = fromBt(a.pos);
    grounded_ = a.grounded;
    flags_ = a.flags;
    velocity_ = (dt > 0 && std::isfinite(dt)) ? (position_ - start) / dt : Vector3{};
    world_.setPose(body_, position_, Quaternion{});
    return flags_;
}

}  // namespace hunt
