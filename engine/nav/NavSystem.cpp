#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/world/PhysicsWorld.h"

namespace hunt {

namespace {

// How far above and below the mesh surface the ground is looked for: the mesh floats a little
// over the ground it was baked from.
constexpr float kGroundReach = 1.5f;

// What is not ground for an agent: a body, a controller, or one of the agent's own colliders
// (an animal's zone colliders).
bool notGround(void* owner, const void* self) {
    auto* c = static_cast<Collider*>(owner);
    if (!c || (self && c->transform()->isChildOf(static_cast<const Transform*>(self)))) return true;  // the most often
    return c->attachedRigidbody() || dynamic_cast<CharacterController*>(c);
}

// The ground under a point: the nearest static collider below that is ground for the agent.
// What is not is left out of the ray's tests altogether.
bool groundUnder(PhysicsSystem* physics, Vector3 p, const Transform* self, float& y, std::vector<BodyHit>& scratch) {
    if (!physics) return false;
    physics->world().raycastAll(p + Vector3{0, kGroundReach, 0}, Vector3::down(), 2 * kGroundReach, kAllLayers,
                                TriggerQuery::Ignore, scratch, OwnerFilter{&notGround, self});
    if (scratch.empty()) return false;
    y = scratch.back().point.y;  // nearest last
    return true;
}

}  // namespace

NavSystem::NavSystem(std::filesystem::path cacheFolder, std::filesystem::path shippedFolder)
    : cacheFolder_(std::move(cacheFolder)), shippedFolder_(std::move(shippedFolder)) {
    groundHits_.reserve(16);  // more than a ray under an agent meets: no frame grows it
}

NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) a->leaveCrowd();
}

NavSystem& NavSystem::install(Engine& engine, std::filesystem::path cacheFolder,
                              std::filesystem::path shippedFolder) {
    if (NavSystem* s = find(engine)) {
        s->cacheFolder_ = std::move(cacheFolder);
        s->shippedFolder_ = std::move(shippedFolder);
        return *s;
    }
    return *static_cast<NavSystem*>(
        engine.addSystem(std::make_unique<NavSystem>(std::move(cacheFolder), std::move(shippedFolder))));
}

NavSystem* NavSystem::find(const Engine& engine) { return engine.system<NavSystem>(); }

NavSystem* NavSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? find(*e) : nullptr;
}

void NavSystem::enlist(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
    agent->joinCrowd(*this);
}

void NavSystem::delist(NavMeshAgent* agent) {
    auto it = std::find(agents_.begin(), agents_.end(), agent);
    if (it == agents_.end()) return;
    agent->leaveCrowd();
    agents_.erase(it);
}

void NavSystem::dropMesh() {
    for (NavMeshAgent* a : agents_) a->leaveCrowd();
    crowd_.reset();
    mesh_.reset();
    meshCacheName_.clear();
}

void NavSystem::rebuild(Scene& scene) {
    dropMesh();
    NavGeometry geometry;
    for (const auto& o : scene.objects())
        if (o->activeInHierarchy())
            for (NavMeshSource* s : o->getComponents<NavMeshSource>())
                if (s->enabled()) s->collect(geometry);
    if (geometry.indices.empty()) return;

    const auto start = std::chrono::steady_clock::now();
    mesh_ = NavMesh::loadOrBake(geometry, settings, cacheFolder_, shippedFolder_);
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!mesh_) {
        Log::warning("navigation: the scene " + scene.name() + " gives no walkable ground");
        return;
    }
    ++meshes_;
    if (!mesh_->loadedFromCache()) ++bakes_;
    meshCacheName_ = NavMesh::cacheFile(geometry, settings, {}).filename().string();
    crowd_ = std::make_unique<NavCrowd>(*mesh_);
    for (NavMeshAgent* a : agents_) a->joinCrowd(*this);
}

void NavSystem::sceneActivated(Engine&, Scene& scene) { rebuild(scene); }

void NavSystem::sceneUnloading(Engine&, Scene&) { dropMesh(); }

void NavSystem::animate(Engine& engine, float dt) {
    if (!crowd_) return;
    for (NavMeshAgent* a : agents_)
        if (a->crowdId() >= 0) {
            a->pushSettings();
            a->followTransform();
        }
    // Long frames are walked in crowd-sized pieces, so slow frames do not slow the agents.
    for (int i = 0; dt > 0 && i < 8; ++i) {
        const float piece = std::min(dt, NavCrowd::kMaxStep);
        crowd_->update(piece);
        dt -= piece;
    }
    PhysicsSystem* physics = PhysicsSystem::find(engine);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdId() < 0) continue;
        float y = 0;
        const bool ground = groundUnder(physics, crowd_->position(a->crowdId()), a->transform(), y, groundHits_);
        a->place(y, ground);
    }
}

}  // namespace hunt
