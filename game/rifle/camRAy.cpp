/*
 * Casts a ray along this object's forward direction on every update and shows the outcome in the
 * reticle and two readouts. The first ray, limited by ignoreWalkThru, decides whether a hit
 * receiver is ahead. If one is, a second query over all hits names the zone, and follow::followChk
 * is raised; nothing here lowers it again.
 */
#include "game/rifle/camRAy.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/rifle/BQ_BulletHiter.h"
#include "game/rifle/follow.h"

using namespace hunt;

namespace {
struct ZoneReadout {
    const char* tag;
    const char* text;
};
constexpr ZoneReadout kReadouts[] = {
    {"Head", "HEAD"}, {"Brain", "BRAIN"}, {"Heart", "HEART"}, {"Lungs", "LUNGS"}, {"Body", "BODY"}};

void setTextIfOther(Text& t, const char* text) {
    if (t.text() != text) t.setText(text);
}
}  // namespace

// update() reuses this buffer, so room is set aside once.
void camRAy::start() { hits_.reserve(16); }

void camRAy::aimAnimator(bool on) {
    if (!simpleAim) return;
    if (auto* a = simpleAim->getComponent<Animator>()) a->setEnabled(on);
}

void camRAy::update() {
    const Vector3 origin = transform()->position(), direction = transform()->forward();
    RaycastHit hit;
    if (!Physics::raycast(origin, direction, hit, 2000, static_cast<uint32_t>(ignoreWalkThru))) return;
    if (!hit.collider || !hit.collider->getComponent<BQ_BulletHiter>()) {
        if (simpleAim) simpleAim->color = Color{1, 0, 0, 1};
        aimAnimator(false);
        if (showDistance) showDistance->setEnabled(false);
        if (BodyDetectiontext) BodyDetectiontext->setEnabled(false);
        return;
    }
    Physics::raycastAll(origin, direction, hits_, 2000);
    // The last entry is taken as the first surface met, since the hits run from farthest to
    // nearest.
    if (!hits_.empty() && hits_.back().collider && BodyDetectiontext) {
        const std::string& tag = hits_.back().collider->gameObject()->tag();
        for (const ZoneReadout& z : kReadouts) {
            // A tag outside the table matches no row and leaves the zone text as it was.
            if (tag != z.tag) continue;
            BodyDetectiontext->setEnabled(true);
            setTextIfOther(*BodyDetectiontext, z.text);
            break;
        }
    }
    if (simpleAim) simpleAim->color = Color{0, 1, 0, 1};
    aimAnimator(true);
    follow::followChk = true;
    if (showDistance) {
        showDistance->setEnabled(true);
        // Measured to the struck transform's position rather than the surface point, which serves
        // only when there is no transform.
        const Vector3 at = hit.transform ? hit.transform->position() : hit.point;
        const long metres = std::lround(Vector3::distance(origin, at));
        // Distances of 122.6 and 123.4 both round to 123, so the text is left alone between them.
        // An empty text is filled even if the number is unchanged.
        if (metres != shownDistance_ || showDistance->text().empty()) {
            // A 64-bit long needs at most 20 characters, so with the M and the terminator 22 bytes
            // are enough.
            char buf[24];
            std::snprintf(buf, sizeof buf, "%ldM", metres);
            showDistance->setText(buf);
            shownDistance_ = metres;
        }
    }
}

void camRAy::FirstDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    Log::info("camRAy: target first detected");
    BQ_ActionPreset::FirstDetected(bullet, target, point);
}

void camRAy::describe(TypeBuilder<camRAy>& t) {
    t.inherit<BQ_ActionPreset>();
    t.field("simpleAim", &camRAy::simpleAim)
        .field("showDistance", &camRAy::showDistance)
        .field("BodyDetectiontext", &camRAy::BodyDetectiontext);
}
