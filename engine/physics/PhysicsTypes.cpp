/*
 * Adds each collider, body and character component type to the one global TypeRegistry through its
 * own add call. A physics component type added later needs a line here too, or this function
 * leaves it out of the registry.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/FirstPersonMotor.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace hunt {

void registerPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<MeshCollider>();
    r.add<TerrainCollider>();
    r.add<Rigidbody>();
    r.add<CharacterController>();
    r.add<FirstPersonMotor>();
}

}  // namespace hunt
