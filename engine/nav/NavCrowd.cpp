/*
 * Moves agents over a navmesh with Detour's crowd, and keeps a record beside each for what Detour
 * does not track: stopping, arrival and heading. An id is Detour's slot index and also indexes
 * agents_, so both sides must be added to, cleared and retargeted together. A destination is moved
 * onto the mesh, then requested from the crowd; update() steps the crowd and afterwards settles
 * arrival and turning from the result. Unknown ids are ignored or answered with a neutral value.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh.h"

namespace hunt {

namespace {

// The least distance that counts as arrival, so that a stopping distance of 0 can still be met.
constexpr float kArrived = 0.05f;
constexpr float kRadToDeg = 57.2957795f;
// Ever wider boxes in which a destination off the mesh looks for its nearest mesh point.
const float kSearchExtents[][3] = {{2, 4, 2}, {10, 25, 10}, {60, 200, 60}};

Vector3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// What the crowd is told and what is wanted can differ: a stopped or arrived agent keeps its
// destination here while Detour's move target is cleared. `target` and `targetRef` belong
// together, a point and the polygon it lies on. `yaw` is in degrees, 0 along +z and 90 along +x.
struct NavCrowd::Agent {
    bool active = false;
    NavAgentParams params;
    bool stopped = false;
    bool hasDestination = false;
    bool arrived = false;
    Vector3 requested{};
    Vector3 target{};
    dtPolyRef targetRef = 0;
    float yaw = 0;
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : mesh_(mesh), maxRadius_(std::max(0.01f, maxAgentRadius)) {
    maxAgents = std::max(1, maxAgents);
    crowd_ = dtAllocCrowd();
    // The crowd keeps using this Detour mesh by pointer, so the mesh has to outlive it.
    crowd_->init(maxAgents, maxRadius_, mesh_.detourMesh());
    // One avoidance setting, of middling quality: enough for a pack chasing the player.
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &p);
    // As many records as the crowd has slots, so each id it hands out is a valid index; the vector
    // is not resized again.
    agents_.resize(maxAgents);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

// The one check on ids: null when out of range or when the slot is free.
NavCrowd::Agent* NavCrowd::agent(int id) {
    if (id < 0 || id >= static_cast<int>(agents_.size()) || !agents_[id].active) return nullptr;
    return &agents_[id];
}

const NavCrowd::Agent* NavCrowd::agent(int id) const { return const_cast<NavCrowd*>(this)->agent(id); }

namespace {

// The radius is capped at the largest the crowd was set up for, as Detour sizes its neighbour grid
// and searches by that. The ranges grow with the radius: 0.5 gives 3 for collisions and 15 for
// path optimisation.
dtCrowdAgentParams toDetour(const NavAgentParams& p, float maxRadius) {
    dtCrowdAgentParams d{};
    d.radius = std::clamp(p.radius, 0.01f, maxRadius);
    d.height = std::max(0.01f, p.height);
    d.maxAcceleration = std::max(0.0f, p.acceleration);
    d.maxSpeed = std::max(0.0f, p.speed);
    d.collisionQueryRange = d.radius * 6.0f;
    d.pathOptimizationRange = d.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Slot 0 is the avoidance setting tuned in the constructor, and filter 0 is the one the
    // searches here pass, so snapping and pathfinding agree on which polygons are allowed.
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

// The extents are half sizes: the first box reaches 2 to each side and 4 up and down. A polygon
// reference of 0 means nothing was found, and the next box is tried.
bool nearestOnMesh(const dtNavMeshQuery* q, const dtQueryFilter* filter, Vector3 p, dtPolyRef& ref, float* out) {
    if (!p.isFinite()) return false;
    for (const auto& ext : kSearchExtents) {
        ref = 0;
        q->findNearestPoly(&p.x, ext, filter, &ref, out);
        if (ref) return true;
    }
    return false;
}

// Steering keeps an agent's centre a radius away from the mesh's edges, so a destination on an
// edge (the nearest point to somewhere unreachable, often) could never be reached: move it in.
// `asked` is the destination as given: off the mesh, the way from it to p points inward.
void keepOffWalls(const dtNavMeshQuery* q, const dtQueryFilter* filter, float radius, Vector3 asked, NavPolyRef& ref,
                  Vector3& p) {
    // A little more than the radius, so the goal is not right at the limit. With radius 0.5 and a
    // wall 0.1 away, the point moves 0.45 along the wall's normal, to 0.55.
    const float want = radius + 0.05f;
    float dist = 0, hit[3], normal[3] = {0, 0, 0};
    if (dtStatusFailed(q->findDistanceToWall(ref, &p.x, want, filter, &dist, hit, normal)) || dist >= want) return;
    Vector3 n{normal[0], 0, normal[2]};
    if (!n.isFinite() || n.sqrMagnitude() < 1e-6f) n = {p.x - asked.x, 0, p.z - asked.z};  // right on the edge
    // Neither the wall nor the request gives a direction, so the point stays where it is.
    if (n.sqrMagnitude() < 1e-6f) return;
    const Vector3 moved = p + n.normalized() * (want - dist);
    const float ext[3] = {want, 2, want};
    dtPolyRef r = 0;
    float out[3];
    // The moved point may lie on another polygon or off the mesh, as in a narrow passage, so it is
    // snapped again. If nothing is found, the old point and polygon stay as a pair.
    q->findNearestPoly(&moved.x, ext, filter, &r, out);
    if (r) {
        ref = r;
        p = vec(out);
    }
}

}  // namespace

// Returns -1 when no mesh is near or the crowd is full. The wide search comes first because the
// crowd's own looks only close to the given point.
int NavCrowd::addAgent(Vector3 position, const NavAgentParams& params) {
    dtPolyRef ref = 0;
    float start[3];
    if (!nearestOnMesh(crowd_->getNavMeshQuery(), crowd_->getFilter(0), position, ref, start)) return -1;
    dtCrowdAgentParams dp = toDetour(params, maxRadius_);
    const int id = crowd_->addAgent(start, &dp);
    if (id < 0) return -1;
    Agent& a = agents_[id];
    // Slots are reused, so whatever an earlier agent left here is wiped.
    a = Agent{};
    a.active = true;
    a.params = params;
    return id;
}

void NavCrowd::removeAgent(int id) {
    if (!agent(id)) return;
    crowd_->removeAgent(id);
    agents_[id] = Agent{};
}

bool NavCrowd::contains(int id) const { return agent(id) != nullptr; }

int NavCrowd::agentCount() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const Agent& a) { return a.active; }));
}

void NavCrowd::setParams(int id, const NavAgentParams& params) {
    Agent* a = agent(id);
    if (!a) return;
    // Stored as given, while Detour gets clamped values. Stopping distance and turning speed exist
    // only here, and update() reads them from this copy.
    a->params = params;
    dtCrowdAgentParams dp = toDetour(params, maxRadius_);
    crowd_->updateAgentParameters(id, &dp);
}

NavAgentParams NavCrowd::params(int id) const {
    const Agent* a = agent(id);
    return a ? a->params : NavAgentParams{};
}

// Expects a checked id, with `target` and `targetRef` already set.
void NavCrowd::request(int id) {
    Agent& a = agents_[id];
    crowd_->requestMoveTarget(id, a.targetRef, &a.target.x);
}

bool NavCrowd::setDestination(int id, Vector3 destination) {
    Agent* a = agent(id);
    if (!a) return false;
    NavPolyRef ref = 0;
    Vector3 target;
    // Searches from the polygon the agent stands on. On failure the previous destination stays in
    // force.
    if (!mesh_.nearestReachable(crowd_->getAgent(id)->corridor.getFirstPoly(), destination, ref, target)) return false;
    keepOffWalls(crowd_->getNavMeshQuery(), crowd_->getFilter(0), a->params.radius, destination, ref, target);
    // The same destination again (a chaser re-aims every frame) does not restart the search, nor
    // set an agent that has arrived there going again (it would creep past its stopping distance).
    const bool same = a->hasDestination && a->targetRef == ref && (target - a->target).sqrMagnitude() < 1e-6f;
    a->hasDestination = true;
    a->requested = destination;
    if (same) return true;
    a->arrived = false;
    a->target = target;
    a->targetRef = ref;
    // A stopped agent only remembers the new goal; resume() requests it.
    if (!a->stopped) request(id);
    return true;
}

Vector3 NavCrowd::destination(int id) const {
    const Agent* a = agent(id);
    // Gives the point on the mesh, not the one asked for, and the agent's own position when it has
    // no destination.
    return a && a->hasDestination ? a->target : position(id);
}

bool NavCrowd::hasDestination(int id) const {
    const Agent* a = agent(id);
    return a && a->hasDestination;
}

bool NavCrowd::pathPending(int id) const {
    const Agent* a = agent(id);
    // In these cases no search is wanted, so none can be pending.
    if (!a || !a->hasDestination || a->stopped || a->arrived) return false;
    const unsigned char s = crowd_->getAgent(id)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavCrowd::remainingDistance(int id) const {
    const Agent* a = agent(id);
    if (!a || !a->hasDestination) return 0;
    const dtCrowdAgent* ag = crowd_->getAgent(id);
    Vector3 p = vec(ag->npos);
    // Without a valid path the corners say nothing about this target, so the straight line has to
    // do.
    if (a->stopped || a->arrived || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return Vector3::distance(p, a->target);
    float d = 0;
    // Adds up the legs through the corners ahead: from (0,0,0) by (3,0,0) to (3,0,4) makes 3 + 4 =
    // 7.
    for (int i = 0; i < ag->ncorners; ++i) {
        Vector3 c = vec(&ag->cornerVerts[3 * i]);
        d += Vector3::distance(p, c);
        p = c;
    }
    // Detour lists only the next few corners. If the last is not the path's end, the rest is taken
    // as a straight line, so the result can fall short of the true length.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Vector3::distance(p, a->target);
    return d;
}

void NavCrowd::stop(int id) {
    Agent* a = agent(id);
    if (!a || a->stopped) return;
    a->stopped = true;
    // Clears only Detour's target; the record keeps the destination for resume(). The velocity is
    // not zeroed, unlike on arrival in update().
    crowd_->resetMoveTarget(id);
}

void NavCrowd::resume(int id) {
    Agent* a = agent(id);
    if (!a || !a->stopped) return;
    a->stopped = false;
    // An agent that had already arrived stays where it is.
    if (a->hasDestination && !a->arrived) request(id);
}

bool NavCrowd::isStopped(int id) const {
    const Agent* a = agent(id);
    return a && a->stopped;
}

// Forgets the destination but not a stop: a stopped agent stays stopped until resume().
void NavCrowd::resetPath(int id) {
    Agent* a = agent(id);
    if (!a) return;
    a->hasDestination = false;
    a->arrived = false;
    crowd_->resetMoveTarget(id);
}

Vector3 NavCrowd::position(int id) const { return agent(id) ? vec(crowd_->getAgent(id)->npos) : Vector3{}; }
Vector3 NavCrowd::velocity(int id) const { return agent(id) ? vec(crowd_->getAgent(id)->vel) : Vector3{}; }

float NavCrowd::yaw(int id) const {
    const Agent* a = agent(id);
    return a ? a->yaw : 0.0f;
}

Vector3 NavCrowd::forward(int id) const {
    // Uses the same convention as the atan2 in update(): yaw 90 gives (1,0,0). An unknown id has
    // yaw 0 and so faces +z.
    const float y = yaw(id) / kRadToDeg;
    return {std::sin(y), 0, std::cos(y)};
}

void NavCrowd::warp(int id, Vector3 position) {
    Agent* a = agent(id);
    if (!a) return;
    dtPolyRef ref = 0;
    float p[3];
    // With no mesh near the new place the agent stays put, its path untouched.
    if (!nearestOnMesh(crowd_->getNavMeshQuery(), crowd_->getFilter(0), position, ref, p)) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(id);
    // The corridor, the boundary, the neighbours and the corners all describe the old place and
    // would steer the agent by it, so each is reset along with the position.
    ag->corridor.reset(ref, p);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    dtVcopy(ag->npos, p);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->ncorners = 0;
    crowd_->resetMoveTarget(id);
    // The old path started elsewhere, so a new one is requested from here. An agent that had
    // arrived is not sent back to its destination.
    if (a->hasDestination && !a->stopped && !a->arrived) request(id);
}

void NavCrowd::update(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return;
    // A long frame is cut to kMaxStep and the rest of its time is dropped.
    dt = std::min(dt, kMaxStep);
    // Must come before the loop, which reads the positions, path states and velocities of this
    // step.
    crowd_->update(dt, nullptr);
    for (int id = 0; id < static_cast<int>(agents_.size()); ++id) {
        Agent& a = agents_[id];
        if (!a.active) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(id);
        if (a.hasDestination && !a.stopped && !a.arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // A partial path ends at the nearest reachable point: that is where the agent goes.
            a.target = vec(ag->corridor.getTarget());
            if (remainingDistance(id) <= std::max(a.params.stoppingDistance, kArrived)) {
                // Arrived: stand here rather than coast past while braking.
                a.arrived = true;
                crowd_->resetMoveTarget(id);
                dtCrowdAgent* edit = crowd_->getEditableAgent(id);
                // `ag` refers to the same agent, so the turning below already sees zero speed and
                // the heading holds on arrival.
                dtVset(edit->vel, 0, 0, 0);
                dtVset(edit->nvel, 0, 0, 0);
                dtVset(edit->dvel, 0, 0, 0);
            }
        }
        const float vx = ag->vel[0], vz = ag->vel[2];
        // Below 0.01 m/s the direction is mostly noise, so the heading is kept.
        if (vx * vx + vz * vz > 1e-4f) {
            float delta = std::atan2(vx, vz) * kRadToDeg - a.yaw;
            // Takes the short way round: from yaw 350 to a motion at 10 the difference is -340,
            // which becomes 20. At 120 degrees/s a step of 0.02 s turns 2.4 of it, to 352.4.
            delta = std::remainder(delta, 360.0f);
            const float maxTurn = std::max(0.0f, a.params.angularSpeed) * dt;
            a.yaw += std::clamp(delta, -maxTurn, maxTurn);
            // Brings the yaw to -180..180, and the next line moves the negative half up, so
            // callers see 0 to 360.
            a.yaw = std::remainder(a.yaw, 360.0f);
            if (a.yaw < 0) a.yaw += 360.0f;
        }
    }
}

}  // namespace hunt
