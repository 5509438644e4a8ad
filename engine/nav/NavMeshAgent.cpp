/*
 * Ties a game object's transform to an agent in the NavSystem's crowd. onEnable enlists the
 * component, joinCrowd gets it an id, and from then on pushSettings and followTransform carry
 * outside changes into the crowd while place brings the crowd's result back. An id_ of -1 means it
 * is in no crowd: orders are then remembered and replayed on joining. pushSettings,
 * followTransform and place need a valid id_ and a live crowd.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSystem.h"

namespace hunt {

namespace {
bool sameParams(const NavAgentParams& a, const NavAgentParams& b) {
    // Exact comparison is right here, as it only has to notice that a value was changed.
    return a.radius == b.radius && a.height == b.height && a.speed == b.speed && a.acceleration == b.acceleration &&
           a.angularSpeed == b.angularSpeed && a.stoppingDistance == b.stoppingDistance;
}
}  // namespace

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .op("Stop", &NavMeshAgent::stop)
        .op("Resume", &NavMeshAgent::resume)
        .op("ResetPath", &NavMeshAgent::resetPath);
}

NavAgentParams NavMeshAgent::params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.stoppingDistance = stoppingDistance;
    return p;
}

void NavMeshAgent::onEnable() {
    if (NavSystem* s = NavSystem::current()) {
        system_ = s;
        s->enlist(this);
    } else {
        Log::warning("NavMeshAgent on " + gameObject()->name() + ": the program installed no NavSystem");
    }
}

void NavMeshAgent::onDisable() {
    // system_ is cleared after delisting because leaveCrowd still reads it. The null test makes a
    // second call harmless, as when onDestroy follows onDisable.
    if (system_) system_->delist(this);
    system_ = nullptr;
}

void NavMeshAgent::onDestroy() { onDisable(); }

void NavMeshAgent::joinCrowd(NavSystem& system) {
    NavCrowd* crowd = system.crowd();
    if (!crowd || id_ >= 0) return;
    // The crowd works with ground points, the transform sits baseOffset higher: at height 3 with
    // an offset of 1 the agent is added at 2.
    const Vector3 at = transform()->position() - Vector3{0, baseOffset, 0};
    id_ = crowd->addAgent(at, params());
    // id_ stays negative and a pending destination is kept, so joining can be tried again later.
    if (id_ < 0) {
        Log::warning("NavMeshAgent on " + gameObject()->name() + " is not near the navmesh");
        return;
    }
    // Record what the crowd now has, so that pushSettings and followTransform don't see a change
    // straight away.
    applied_ = params();
    placed_ = transform()->position();
    if (stopped_) crowd->stop(id_);
    if (pendingDestination_) {
        pendingDestination_ = false;
        crowd->setDestination(id_, pendingTarget_);
    }
}

void NavMeshAgent::leaveCrowd() {
    if (id_ >= 0 && system_ && system_->crowd()) {
        // Keep the course for a later crowd (the next scene's, or re-enabling).
        if (system_->crowd()->hasDestination(id_)) {
            pendingDestination_ = true;
            // This is the point the crowd was heading for, which can differ from the target first
            // asked for.
            pendingTarget_ = system_->crowd()->destination(id_);
        }
        system_->crowd()->removeAgent(id_);
    }
    id_ = -1;
}

bool NavMeshAgent::setDestination(Vector3 target) {
    if (id_ < 0 || !system_ || !system_->crowd()) {
        // Outside a crowd true only means that the target is stored; whether it lies near the mesh
        // shows after joining. A later call replaces it.
        pendingDestination_ = true;
        pendingTarget_ = target;
        return true;
    }
    return system_->crowd()->setDestination(id_, target);
}

Vector3 NavMeshAgent::destination() const {
    if (id_ >= 0) return system_->crowd()->destination(id_);
    return pendingDestination_ ? pendingTarget_ : transform()->position();
}

bool NavMeshAgent::hasPath() const { return id_ >= 0 && system_->crowd()->hasDestination(id_); }
bool NavMeshAgent::pathPending() const { return id_ >= 0 && system_->crowd()->pathPending(id_); }
float NavMeshAgent::remainingDistance() const { return id_ >= 0 ? system_->crowd()->remainingDistance(id_) : 0.f; }
bool NavMeshAgent::isStopped() const { return stopped_; }

void NavMeshAgent::setIsStopped(bool stopped) {
    // Kept here as well as in the crowd, so joinCrowd can stop a new agent that was told to stop
    // earlier.
    stopped_ = stopped;
    if (id_ < 0) return;
    if (stopped)
        system_->crowd()->stop(id_);
    else
        system_->crowd()->resume(id_);
}

void NavMeshAgent::resetPath() {
    pendingDestination_ = false;
    if (id_ >= 0) system_->crowd()->resetPath(id_);
}

Vector3 NavMeshAgent::velocity() const { return id_ >= 0 ? system_->crowd()->velocity(id_) : Vector3{}; }

bool NavMeshAgent::warp(Vector3 position) {
    transform()->setPosition(position);
    if (id_ < 0) return false;
    system_->crowd()->warp(id_, position - Vector3{0, baseOffset, 0});
    // Marks the move as already known, or followTransform would warp the agent a second time.
    placed_ = transform()->position();
    return system_->crowd()->contains(id_);
}

void NavMeshAgent::pushSettings() {
    const NavAgentParams p = params();
    // applied_ is updated within the call, so an unchanged set of values is sent just once.
    if (!sameParams(p, applied_)) system_->crowd()->setParams(id_, applied_ = p);
}

void NavMeshAgent::followTransform() {
    const Vector3 now = transform()->position();
    // A position other than the one last recorded means something else moved the object, so the
    // agent is taken there.
    if (!(now == placed_)) {
        system_->crowd()->warp(id_, now - Vector3{0, baseOffset, 0});
        placed_ = now;
    }
}

void NavMeshAgent::place(float groundY, bool haveGround) {
    NavCrowd& crowd = *system_->crowd();
    Transform* t = transform();
    if (updatePosition) {
        Vector3 p = crowd.position(id_);
        // A given ground height replaces the mesh's, which only approximates the ground: ground
        // 3.2, mesh 3.0 and offset 1 give 4.2.
        p.y = (haveGround ? groundY : p.y) + baseOffset;
        t->setPosition(p);
    }
    if (updateRotation) {
        const Vector3 v = crowd.velocity(id_);
        // The limit is on squared speed, so below 0.01 units per second the old rotation stays.
        if (v.x * v.x + v.z * v.z > 1e-4f) t->setRotation(Quaternion::euler(0, crowd.yaw(id_), 0));
    }
    // Read back from the transform even if updatePosition is off, so followTransform later
    // compares like with like.
    placed_ = t->position();
}

}  // namespace hunt
