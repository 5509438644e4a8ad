#include "engine/core/TypeRegistry.h"

#include "engine/core/Transform.h"

namespace hunt {

TypeRegistry::TypeRegistry() { add<Transform>(); }

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

}  // namespace hunt
