/*
 * Puts the navigation components into the one global type registry; it keeps no state itself.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace hunt {

void registerNavTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<NavMeshSource>();
    r.add<NavMeshAgent>();
}

}  // namespace hunt
