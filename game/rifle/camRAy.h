#pragma once
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rifle/BQ_ActionPreset.h"

// The scope's ray along the line of sight, every frame: the reticle green over a hit receiver
// (and the bullet camera armed), red over anything else; the distance to the animal and the zone
// under the crosshair in the readouts. Looking at the sky changes nothing.
class camRAy : public BQ_ActionPreset {
    HUNT_COMPONENT(camRAy)
public:
    static constexpr int ignoreWalkThru = -738197525;

    hunt::Ref<hunt::Image> simpleAim;
    hunt::Ref<hunt::Text> showDistance;
    hunt::Ref<hunt::Text> BodyDetectiontext;

    void start() override;
    void update() override;
    void FirstDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point) override;

    static void describe(hunt::TypeBuilder<camRAy>& t);

private:
    void aimAnimator(bool on);
    std::vector<hunt::RaycastHit> hits_;
    long shownDistance_ = -1;  // the readout's number, so the text is written only when it changes
};
