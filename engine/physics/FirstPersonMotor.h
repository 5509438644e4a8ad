#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace hunt {

class CharacterController;

// Walks a character controller on the same object from a move direction and a jump input, with
// gravity, a speed multiplier and a rectangle of the ground it cannot leave. Game code writes the
// inputs; the motor moves the capsule in every physics step.
class FirstPersonMotor : public Component {
    HUNT_COMPONENT(FirstPersonMotor)
public:
    // Inputs.
    Vector3 inputMoveDirection;  // world space; its length (at most 1) scales the walking speed
    bool inputJump = false;
    float speedMultiplier = 1;  // a boost; whoever raises it eases it back

    // Settings.
    float maxSpeed = 4;      // units per second at full input and multiplier 1
    float gravity = 20;      // units per second squared
    float jumpSpeed = 5.5f;  // upward speed of a jump
    float maxFallSpeed = 30;
    // The playing area on the ground (x, z): the capsule's centre stays inside it.
    Vector2 areaMin{-190, -190};
    Vector2 areaMax{190, 190};

    // The controller's velocity of its last move (zero without a controller).
    Vector3 velocity() const;
    bool grounded() const;

    void awake() override;
    void fixedUpdate() override;
    static void describe(TypeBuilder<FirstPersonMotor>& t);

private:
    CharacterController* controller() const;
    float verticalSpeed_ = 0;
    bool jumpHeld_ = false;  // a held jump input jumps once per landing
};

}  // namespace hunt
