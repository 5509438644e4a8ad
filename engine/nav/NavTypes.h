#pragma once

namespace hunt {

// Names the navigation components for scene files: NavMeshSource, NavMeshAgent.
void registerNavTypes();

}  // namespace hunt
