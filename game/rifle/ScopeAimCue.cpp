/*
 * Copies Aim's red, green and blue but substitutes its own alpha; if either image is absent,
 * nothing changes.
 */
#include "game/rifle/ScopeAimCue.h"

using namespace hunt;

void ScopeAimCue::lateUpdate() {
    Image* cue = getComponent<Image>();
    if (!cue || !Aim) return;
    Color c = Aim->color;
    c.a = alpha;
    cue->color = c;
}

void ScopeAimCue::describe(TypeBuilder<ScopeAimCue>& t) {
    t.field("Aim", &ScopeAimCue::Aim).field("alpha", &ScopeAimCue::alpha);
}
