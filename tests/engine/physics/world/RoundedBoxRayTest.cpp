// Our own ray cast of boxes, spheres and capsules against Bullet's ray test of the same body: where
// ours answers it must be Bullet's answer (hit or miss, the point within a millimetre, the
// normal), and it must answer most rays itself.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/physics/world/PhysicsWorld.h"
#include "engine/physics/world/PhysicsWorldImpl.h"
#include "engine/physics/world/RoundedBoxRay.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

using namespace hunt;

namespace {

struct Shape {
    std::string name;
    ShapeDesc desc;
};

RoundedBox roundedOf(const btCollisionShape* shape) {
    RoundedBox b;
    b.margin = shape->getMargin();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        b.core = fromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin());
    } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* c = static_cast<const btCapsuleShape*>(shape);
        b.core[c->getUpAxis()] = c->getHalfHeight();
    }
    return b;
}

TEST(RoundedBoxRay, AnswersAsBulletDoesOrLeavesItToBullet) {
    const Shape shapes[] = {
        {"cube", ShapeDesc::box({0.5f, 0.5f, 0.5f})},
        {"plank", ShapeDesc::box({2.0f, 0.05f, 0.3f})},      // margin a quarter of its thinnest half
        {"thin plate", ShapeDesc::box({1.0f, 0.002f, 1.0f})},  // margin under Bullet's own millimetre
        {"crate off its centre", ShapeDesc::box({0.4f, 0.9f, 0.6f}, {0.3f, -0.2f, 0.1f})},
        {"sphere", ShapeDesc::sphere(0.7f)},
        {"small sphere", ShapeDesc::sphere(0.03f)},
        {"capsule up", ShapeDesc::capsule(0.3f, 1.8f, 1)},
        {"capsule along x", ShapeDesc::capsule(0.5f, 3.0f, 0)},
        {"capsule along z", ShapeDesc::capsule(0.2f, 0.4f, 2)},
        // The sizes of the ray benchmark's boxes.
        {"small crate", ShapeDesc::box({0.3f, 0.45f, 0.3f})},
        {"large block", ShapeDesc::box({2.f, 3.f, 2.f})},
        {"wall", ShapeDesc::box({0.3f, 3.f, 2.f})},
        {"crate", ShapeDesc::box({1.f, 1.5f, 1.f})},
        {"beam", ShapeDesc::box({2.f, 0.45f, 0.3f})},
        {"cabinet", ShapeDesc::box({1.f, 2.f, 0.5f})},
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1), spot(-60, 60), angle(0, 360);
    for (const Shape& shape : shapes) {
        PhysicsWorld world;
        BodyDesc d;
        d.shape = shape.desc;
        d.position = {spot(rng), unit(rng) * 5, spot(rng)};
        d.rotation = Quaternion::angleAxis(angle(rng), Vector3{unit(rng), unit(rng), unit(rng) + 2}.normalized());
        const BodyId id = world.addBody(std::move(d));
        const btCollisionObject* obj = world.impl().bodies[id.index].object.get();
        const btTransform& pose = obj->getWorldTransform();
        const RoundedBox box = roundedOf(obj->getCollisionShape());
        const Vector3 outer = box.core + Vector3{1, 1, 1} * box.margin;

        int answered = 0, hits = 0, asked = 0;
        for (int i = 0; i < 20000; ++i) {
            // Aimed at a point near the surface, often at an edge or a corner, from near and far,
            // now and then along a face or from inside.
            Vector3 target;
            for (int a = 0; a < 3; ++a) {
                const float u = unit(rng);
                target[a] = (i % 3 == 0 ? (u < 0 ? -1.f : 1.f) : u) * outer[a] * 1.05f;
            }
            Vector3 dir = Vector3{unit(rng), unit(rng), unit(rng)};
            if (dir.sqrMagnitude() < 1e-4f) dir = {0, 0, 1};
            dir = dir.normalized();
            if (i % 7 == 0) dir[i % 3] *= 0.01f;  // nearly along a face
            const float back = i % 5 == 0 ? 0.3f * std::abs(unit(rng)) : 2 + 60 * std::abs(unit(rng));
            const float length = back + (i % 2 ? 0.2f : 30.0f) * std::abs(unit(rng));
            const btVector3 from = pose * toBt(target - dir * back);
            const btVector3 to = from + pose.getBasis() * toBt(dir.normalized()) * length;

            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            const btTransform a(btMatrix3x3::getIdentity(), from), b(btMatrix3x3::getIdentity(), to);
            btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), obj->getCollisionShape(), pose, cb);
            asked += cb.hasHit();

            const btTransform toLocal = pose.inverse();
            float fraction = -1;
            Vector3 normal;
            const float extent = std::max({std::fabs(from.x()), std::fabs(from.y()), std::fabs(from.z())}) + back + 2;
            const RayAnswer answer =
                castRoundedBox(box, fromBt(toLocal * from), fromBt(toLocal * to), roundingSlack(extent), fraction, normal);
            if (answer == RayAnswer::Unsure) continue;

            ++answered;
            ASSERT_EQ(answer == RayAnswer::Hit, cb.hasHit()) << shape.name << ", ray " << i;
            if (!cb.hasHit()) continue;
            ++hits;
            // Bullet stops within a millimetre of the surface: the two points lie no farther
            // apart than that across the surface, and at the shallowest angle taken 5 along it.
            const float apart = std::fabs(fraction - cb.m_closestHitFraction) * length;
            EXPECT_LE(apart * std::fabs(Vector3::dot(normal, dir)), 1e-3f) << shape.name << ", ray " << i;
            EXPECT_LE(apart, 5e-3f) << shape.name << ", ray " << i;
            const Vector3 worldNormal = fromBt(pose.getBasis() * toBt(normal));
            // Bullet's normal on a large face strays by up to a degree; ours is the face's.
            EXPECT_GT(Vector3::dot(worldNormal, fromBt(cb.m_hitNormalWorld.normalized())), 0.999f)
                << shape.name << ", ray " << i;
        }
        // Ours answered most rays itself and most of Bullet's hits among them, but leaves a
        // plate thinner than Bullet's millimetre wholly to it.
        if (shape.name == "thin plate") {
            EXPECT_EQ(answered, 0);
        } else {
            EXPECT_GT(answered, 12000) << shape.name;
            EXPECT_GT(hits, asked / 2) << shape.name;
        }
    }
}

}  // namespace
