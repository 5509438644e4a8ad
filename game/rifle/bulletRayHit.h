#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"

// The bullet's own look-ahead while the bullet camera runs: whether the bullet is still headed
// for a hit receiver (otherwise the camera is dropped), when it is about to strike (the game
// slows further), and which zone it strikes, scored once per bullet with a popup and coins.
class bulletRayHit : public hunt::Component {
    HUNT_COMPONENT(bulletRayHit)
public:
    static bool Bullet_hitted;

    bool firstDetecte = false;
    bool runningDetect = false;

    void start() override;
    void fixedUpdate() override;

    void FirstDetected();
    void RunningDetected();
    void HittingDetect();
    // Sent by the bullet when it strikes, from the strike point.
    void BulletStrike();

    static void describe(hunt::TypeBuilder<bulletRayHit>& t);

    // The zone of a collider tag: its readout label, amount text and coins; null outside the table.
    struct Zone {
        const char* tag;
        const char* label;
        const char* amount;
        int coins;
    };
    static const Zone* zoneOf(const std::string& tag);

private:
    void detect();
    std::vector<hunt::RaycastHit> hits_;
};
