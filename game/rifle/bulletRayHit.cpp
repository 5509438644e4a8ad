#include "game/rifle/bulletRayHit.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/BQ_BulletHiter.h"
#include "game/rifle/Gun.h"
#include "game/rifle/bulletDetector.h"
#include "game/rifle/follow.h"
#include "game/state/PrefKeys.h"

using namespace hunt;

bool bulletRayHit::Bullet_hitted = false;

namespace {
const bulletRayHit::Zone kZones[] = {
    {"Head", "HEAD SHOT", "$100", 100},   {"Brain", "BRAIN SHOT", "$200", 200},
    {"Heart", "HEART SHOT", "$150", 150}, {"Lungs", "LUNGS SHOT", "$150", 150},
    {"Body", "BODY SHOT", "$50", 50},
};

bool carriesReceiver(const RaycastHit& hit) {
    return hit.collider && hit.collider->getComponent<BQ_BulletHiter>();
}

void showText(const Ref<GameObject>& holder, const char* text) {
    if (!holder) return;
    holder->setActive(true);
    if (auto* t = holder->getComponent<Text>()) t->setText(text);
}
}  // namespace

const bulletRayHit::Zone* bulletRayHit::zoneOf(const std::string& tag) {
    for (const Zone& z : kZones)
        if (tag == z.tag) return &z;
    return nullptr;
}

void bulletRayHit::start() {
    Gun::camDetachChk = false;
    hits_.reserve(16);
}

void bulletRayHit::fixedUpdate() { detect(); }

// At a strike the bullet stands on the struck zone before the zone takes the hit (and perhaps the
// animal falls): one more look from there, so a fast bullet that crossed its last metres within
// one physics step is scored all the same.
void bulletRayHit::BulletStrike() { detect(); }

void bulletRayHit::detect() {
    if (!follow::followChk) return;
    if (!firstDetecte) {
        FirstDetected();
        if (!follow::followChk) return;
    }
    if (firstDetecte) {
        RunningDetected();
        if (!follow::followChk) return;
    }
    if (runningDetect) HittingDetect();
}

void bulletRayHit::FirstDetected() {
    RaycastHit hit;
    if (!Physics::raycast(transform()->position(), transform()->forward(), hit, 2000)) return;
    if (carriesReceiver(hit))
        firstDetecte = true;
    else
        follow::followChk = false;
}

void bulletRayHit::RunningDetected() {
    RaycastHit hit;
    if (!Physics::raycast(transform()->position(), transform()->forward(), hit, 30)) return;
    if (carriesReceiver(hit)) {
        runningDetect = true;
    } else {
        Gun::camDetachChk = true;
        follow::followChk = false;
    }
}

void bulletRayHit::HittingDetect() {
    const Vector3 origin = transform()->position(), direction = transform()->forward();
    RaycastHit hit;
    if (Physics::raycast(origin, direction, hit, 1)) {
        // The entry the query gives last: with hits farthest first, the first surface met.
        Physics::raycastAll(origin, direction, hits_, 2000);
        const Zone* zone = hits_.empty() || !hits_.back().collider
                               ? nullptr
                               : zoneOf(hits_.back().collider->gameObject()->tag());
        if (zone && !Bullet_hitted) {
            if (KQ_GamePlay_Handler* flow = KQ_GamePlay_Handler::instance.get()) {
                showText(flow->hitText, zone->label);
                showText(flow->ScoreText, zone->amount);
                flow->hitText_Off();
            }
            Prefs::SetInt(PrefKeys::Coins, Prefs::GetInt(PrefKeys::Coins, 0) + zone->coins);
            Bullet_hitted = true;
        }
    }
    // Ten units ahead, and as far again as the bullet flies in one physics step: at the speed a
    // ride runs at, a step can be longer than ten units, and the slow motion must come before
    // the strike.
    const BQ_Bullet* flight = getComponent<BQ_Bullet>();
    const float reach = 10 + (flight ? flight->velocity().magnitude() * Time::fixedDeltaTime() : 0.f);
    if (Physics::raycast(origin, direction, hit, reach)) {
        if (carriesReceiver(hit)) {
            if (bulletDetector* detector = bulletDetector::instance.get()) detector->slowMotionNow(0.015f, 400);
        } else {
            Gun::camDetachChk = true;
            follow::followChk = false;
        }
    }
}

void bulletRayHit::describe(TypeBuilder<bulletRayHit>& t) {
    t.field("firstDetecte", &bulletRayHit::firstDetecte)
        .field("runningDetect", &bulletRayHit::runningDetect)
        .op("FirstDetected", &bulletRayHit::FirstDetected)
        .op("RunningDetected", &bulletRayHit::RunningDetected)
        .op("HittingDetect", &bulletRayHit::HittingDetect)
        .op("BulletStrike", &bulletRayHit::BulletStrike);
    t.staticField("Bullet_hitted", &bulletRayHit::Bullet_hitted);
}
