#pragma once
#include "engine/core/GameObject.h"

namespace hunt {

struct NavGeometry;

// Marks an object's static colliders as ground for the navmesh baked when the scene activates:
// its own colliders and, with includeChildren, those of its children. Triggers, colliders under
// a Rigidbody and character controllers are left out.
class NavMeshSource : public Component {
    HUNT_COMPONENT(NavMeshSource)
public:
    bool includeChildren = true;

    // Appends this source's triangles, in world space.
    void collect(NavGeometry& geometry) const;

    static void describe(TypeBuilder<NavMeshSource>& t);
};

}  // namespace hunt
