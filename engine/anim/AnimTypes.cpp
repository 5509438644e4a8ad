/*
 * Adds two component types to the global registry, only when this function is called.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace hunt {

void registerAnimTypes() {
    TypeRegistry::global().add<Animation>();
    TypeRegistry::global().add<Animator>();
}

}  // namespace hunt
