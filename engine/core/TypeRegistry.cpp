/*
 * Stores pointers to type descriptions by name, so a TypeInfo must outlive the registry, and a
 * repeated name replaces the earlier entry.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace hunt {

TypeRegistry::TypeRegistry() { add<Transform>(); }

void TypeRegistry::add(const TypeInfo& type) {
    if (!type.staticsOnly) types_[type.name] = &type;
    Statics::global().add(type);
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

}  // namespace hunt
