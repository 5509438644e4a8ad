/*
 * Feeds the navmesh bake: collect appends to whatever the geometry already holds, so several
 * sources can fill one list in turn.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/nav/NavGeometry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace hunt {

void NavMeshSource::describe(TypeBuilder<NavMeshSource>& t) {
    t.field("includeChildren", &NavMeshSource::includeChildren);
}

void NavMeshSource::collect(NavGeometry& g) const {
    const std::vector<Collider*> colliders =
        includeChildren ? gameObject()->getComponentsInChildren<Collider>() : gameObject()->getComponents<Collider>();
    for (const Collider* c : colliders) {
        // attachedRigidbody searches the parents when the collider has no body yet, so moving
        // objects are skipped even before physics has taken them in.
        if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody()) continue;
        if (dynamic_cast<const CharacterController*>(c)) continue;
        c->appendWorldTriangles(g.vertices, g.indices);
    }
}

}  // namespace hunt
