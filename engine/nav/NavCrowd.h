#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavAgentParams.h"

class dtCrowd;

namespace hunt {

class NavMesh;

// Agents walking a NavMesh together, steering around each other. Agent ids are small integers;
// calls with an unknown id do nothing and getters answer defaults. The mesh must outlive the crowd.
class NavCrowd {
public:
    static constexpr float kMaxStep = 0.1f;  // longer updates are cut to this, so nobody tunnels

    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 64, float maxAgentRadius = 2.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places an agent on the mesh point nearest `position`; -1 when it is full or the point is
    // nowhere near the mesh.
    int addAgent(Vector3 position, const NavAgentParams& params = {});
    void removeAgent(int id);
    bool contains(int id) const;
    int agentCount() const;

    void setParams(int id, const NavAgentParams& params);
    NavAgentParams params(int id) const;

    // Heads for `destination`, or for the nearest point that can be reached from where the agent
    // is. False when no point of the mesh is near the destination at all.
    bool setDestination(int id, Vector3 destination);
    Vector3 destination(int id) const;  // the point actually headed for
    bool hasDestination(int id) const;
    bool pathPending(int id) const;
    // Along the path to the destination; 0 with no destination.
    float remainingDistance(int id) const;
    // Stopped agents brake to a halt and keep their destination for resume().
    void stop(int id);
    void resume(int id);
    bool isStopped(int id) const;
    void resetPath(int id);  // forgets the destination

    Vector3 position(int id) const;  // on the mesh surface
    Vector3 velocity(int id) const;
    float yaw(int id) const;         // heading in degrees about +Y, 0 facing +Z
    Vector3 forward(int id) const;
    void warp(int id, Vector3 position);  // teleport onto the mesh; keeps the destination

    // Moves every agent by dt seconds (clamped to 0..kMaxStep; non-finite counts as 0).
    void update(float dt);

private:
    struct Agent;
    Agent* agent(int id);
    const Agent* agent(int id) const;
    void request(int id);

    const NavMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    float maxRadius_ = 2.0f;
    std::vector<Agent> agents_;
};

}  // namespace hunt
