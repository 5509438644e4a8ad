#pragma once

namespace hunt {

// How a navmesh is baked: the agent it is made for and the voxel grid it is measured with.
struct NavBakeSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;    // tallest ledge walked up
    float maxSlope = 45.0f;   // degrees
    float cellSize = 0.3f;    // horizontal voxel size
    float cellHeight = 0.1f;  // vertical voxel size; the mesh floats up to about 2.5x this above the ground
    float minRegionSize = 8;  // islands smaller than this many cells across are dropped
};

}  // namespace hunt
