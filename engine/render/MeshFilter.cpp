/*
 * Registers the private mesh reference as the field "mesh".
 */
#include "engine/render/MeshFilter.h"

namespace hunt {

void MeshFilter::describe(TypeBuilder<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh_); }

}  // namespace hunt
