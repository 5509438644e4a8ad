#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavAgentParams.h"

namespace hunt {

class NavSystem;

// Walks its object over the scene's navmesh, steering round other agents. While enabled on an
// active object it is an agent of the NavSystem's crowd (from the scene's bake on); the system
// moves it every frame and sets the transform: the ground under it plus baseOffset, turned
// toward where it walks. A destination that cannot be reached is swapped for the nearest point
// that can. Moving the transform by other means warps the agent there.
class NavMeshAgent : public Component {
    HUNT_COMPONENT(NavMeshAgent)
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120;  // degrees per second
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;
    bool updatePosition = true;
    bool updateRotation = true;

    // False when no point of the navmesh is near `target` (the agent then keeps its course).
    // Before the agent is on a mesh, the destination is kept for when it is.
    bool setDestination(Vector3 target);
    // The point the agent is heading for (the nearest reachable one), or its own position.
    Vector3 destination() const;
    bool hasPath() const;
    bool pathPending() const;
    float remainingDistance() const;
    bool isStopped() const;
    void setIsStopped(bool stopped);
    void stop() { setIsStopped(true); }
    void resume() { setIsStopped(false); }
    void resetPath();
    Vector3 velocity() const;
    // Teleports onto the mesh point nearest `position`; false when there is none near.
    bool warp(Vector3 position);
    bool isOnNavMesh() const { return id_ >= 0; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<NavMeshAgent>& t);

    // For the NavSystem.
    int crowdId() const { return id_; }
    void joinCrowd(NavSystem& system);
    void leaveCrowd();
    void pushSettings();
    void followTransform();
    void place(float groundY, bool haveGround);
    NavAgentParams params() const;

private:
    NavSystem* system_ = nullptr;
    int id_ = -1;
    bool pendingDestination_ = false;
    Vector3 pendingTarget_{};
    bool stopped_ = false;
    NavAgentParams applied_{};
    Vector3 placed_{};
};

}  // namespace hunt
