#pragma once

namespace hunt {

// Names the physics components for scene files: BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, TerrainCollider, Rigidbody, CharacterController.
void registerPhysicsTypes();

}  // namespace hunt
