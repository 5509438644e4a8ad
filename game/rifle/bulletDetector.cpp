/*
 * Publishes itself through the static instance, so that bullet code can ask for slow motion
 * without holding a reference, and passes those requests to the time manager. The instance is set
 * in start(), so callers test it before use.
 */
#include "game/rifle/bulletDetector.h"

#include "engine/core/Log.h"
#include "game/hunt/TimeManager.h"
#include "game/rifle/BQ_ActionPreset.h"
#include "game/rifle/follow.h"

using namespace hunt;

Ref<bulletDetector> bulletDetector::instance;

void bulletDetector::start() {
    instance = Ref<bulletDetector>(this);
    if (ActionPresets) ActionPresets->Initialize();
    // Warned of once here, because slowMotionNow() skips a missing manager silently.
    if (!time) Log::warning(gameObject()->name() + ": no time manager; shots get no slow motion");
}

void bulletDetector::slowMotionNow(float timeValue, float duration) {
    if (time) time->DoSlowotion(timeValue, duration);
}

// Copies the field as it stands, so it can clear the shared flag as well as set it.
void bulletDetector::chkFunction() { follow::followChk = folowChkSecond; }

void bulletDetector::describe(TypeBuilder<bulletDetector>& t) {
    t.field("ActionPresets", &bulletDetector::ActionPresets)
        .field("time", &bulletDetector::time)
        .field("folowChkSecond", &bulletDetector::folowChkSecond)
        .op("TimeReset", &bulletDetector::TimeReset)
        .op("chkFunction", &bulletDetector::chkFunction);
    t.staticField("instance", &bulletDetector::instance);
}
