#pragma once

namespace hunt {

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;          // top speed, m/s
    float acceleration = 8.0f;   // m/s^2
    float angularSpeed = 120.0f; // how fast the heading turns toward the motion, degrees/s
    float stoppingDistance = 0.0f;
};

}  // namespace hunt
