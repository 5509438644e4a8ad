#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

// The raised scope's own aim cue: the image on this object (inside the scope's overlay) takes the
// colour the scope ray gives the plain reticle, which the overlay covers, at its own opacity:
// green over an animal, red elsewhere.
class ScopeAimCue : public hunt::Component {
    HUNT_COMPONENT(ScopeAimCue)
public:
    hunt::Ref<hunt::Image> Aim;  // the plain reticle the scope ray colours
    float alpha = 0.8f;

    void lateUpdate() override;
    static void describe(hunt::TypeBuilder<ScopeAimCue>& t);
};
