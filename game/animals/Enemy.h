#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"

// A free-roaming mover on a character controller: runs to random points and idles, deciding
// again every 100 to 499 frames, and falls while off the ground.
class Enemy : public hunt::Component {
    HUNT_COMPONENT(Enemy)
public:
    float GravityMult = 1;
    float Slip = 10;
    float fallvelocity = 0;
    hunt::Vector3 moveDirection;
    hunt::Ref<hunt::Transform> Myself;  // whose clips play; the object itself by default
    float Speed = 3;
    hunt::Vector3 targetPosition;
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    int state = 0;  // 0 runs, 1 idles
    hunt::Ref<hunt::CharacterController> characterController;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void awake() override;
    void update() override;
    bool GroundChecking();

    static void describe(hunt::TypeBuilder<Enemy>& t);
};
