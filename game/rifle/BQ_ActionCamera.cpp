/*
 * Records what a shot asks for and carries it out over the following frames. Most calls only store
 * a goal position, a look-at point or a time scale; update eases the time scale and ends the
 * action at its deadline, while fixedUpdate moves and aims the camera and pulls it in when a wall
 * is in the way. CameraActive and CameraRestore form a pair guarded by cameraTemp. start has to
 * run before update, which multiplies the physics step captured there.
 */
#include "game/rifle/BQ_ActionCamera.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/rifle/BQ_ActionPreset.h"
#include "game/rifle/BQ_BulletHiter.h"

using namespace hunt;

Ref<BQ_ActionCamera> BQ_ActionCamera::instance;
float BQ_ActionCamera::initialFixedTimeStep = 1;

// Deadlines run on real time, so slow motion does not stretch them: a 2 second action at time
// scale 0.1 still lasts 2 seconds.
float BQ_ActionCamera::now() { return Time::realtimeSinceStartup(); }

void BQ_ActionCamera::awake() { instance = Ref<BQ_ActionCamera>(this); }

void BQ_ActionCamera::start() {
    instance = Ref<BQ_ActionCamera>(this);
    for (auto& p : ActionPresets)
        if (p) p->Initialize();
    if (ActionPresets.empty()) Log::warning(gameObject()->name() + ": no presets; bullets fly unwatched");
    MainCamera = Ref<Camera>(getComponent<Camera>());
    initialFixedTimeStep = Time::fixedDeltaTime();
    cameraPosition = transform()->position();
}

BQ_ActionPreset* BQ_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int n = static_cast<int>(ActionPresets.size());
    // The chosen entry may itself be an empty Ref, so callers have to test the result even when
    // the list has entries.
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < n) return ActionPresets[PresetIndex].get();
    return ActionPresets[Random::Range(0, n)].get();
}

void BQ_ActionCamera::ActionBullet(float duration) {
    TimeDuration = duration;
    timeTemp = now();
    CollisionEnabled = true;
    InAction = true;
    // Has to come before MainCamera is switched on, because it switches off every camera it finds,
    // MainCamera included. On a repeat call it returns at once and only the deadline moves.
    CameraActive();
    if (MainCamera) MainCamera->setEnabled(true);
}

void BQ_ActionCamera::setTarget() {
    InAction = true;
    CameraActive();
    if (MainCamera) MainCamera->setEnabled(true);
}

void BQ_ActionCamera::SetPosition(Vector3 position, bool blend) {
    cameraPosition = position;
    if (!blend) transform()->setPosition(position);
}

void BQ_ActionCamera::SetPositionDistance(Vector3 position, bool blend) {
    lengthCast = Length * LengthMult;
    // CameraOffset is scaled by the distance here: with Length 15 and LengthMult 1, an offset of
    // (0, 1, 0) raises the camera by 15. The Follow step in fixedUpdate adds it unscaled.
    cameraPosition = position + (-transform()->forward() + CameraOffset) * lengthCast;
    if (!blend) transform()->setPosition(cameraPosition);
}

void BQ_ActionCamera::SetLookAtPosition(Vector3 position) {
    lookAtPosition = position;
    // Otherwise fixedUpdate would overwrite the point with that object's position.
    ObjectLookAt = nullptr;
}

void BQ_ActionCamera::Slowmotion(float scale, float duration) {
    timeScaleTarget = scale;
    timeSetByBQK = true;
    SlowTimeDuration = duration;
    slowtimeTemp = now();
}

void BQ_ActionCamera::SlowmotionOnce(float scale, float duration) {
    // Asking again for the scale already set does not restart the slow-motion timer, so this can
    // be called repeatedly.
    if (timeScaleTarget != scale) Slowmotion(scale, duration);
}

void BQ_ActionCamera::SlowmotionNow(float scale, float duration) {
    Slowmotion(scale, duration);
    Time::setTimeScale(scale);
}

void BQ_ActionCamera::TimeSet(float scale) {
    timeScaleTarget = scale;
    timeSetByBQK = true;
}

void BQ_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    Time::setTimeScale(scale);
}

void BQ_ActionCamera::CameraActive() {
    // A second pass would record the cameras as already off, and the restore would then leave them
    // off.
    if (cameraTemp) return;
    // Every camera of the running scenes, on or off, in scene order: the same list comes back
    // for the restore, since the Refs are kept.
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (Camera* c : Engine::current().findObjectsOfType<Camera>()) {
        cams.emplace_back(c);
        cameraEnabledTemp.push_back(c->enabled());
        AudioListener* ears = c->getComponent<AudioListener>();
        audiolistenerEnabledTemp.push_back(ears && ears->enabled());
        c->setEnabled(false);
        if (ears) ears->setEnabled(false);
    }
    cameraTemp = true;
}

void BQ_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    for (size_t i = 0; i < cams.size() && i < cameraEnabledTemp.size(); ++i) {
        Camera* c = cams[i].get();
        if (!c) continue;  // gone since the take-over
        c->setEnabled(cameraEnabledTemp[i]);
        if (AudioListener* ears = c->getComponent<AudioListener>()) ears->setEnabled(audiolistenerEnabledTemp[i]);
    }
}

// Resets the framing and gives the view back, but leaves the time scale to update or to the
// caller.
void BQ_ActionCamera::ClearTarget() {
    Follow = HitTarget = InAction = Detected = false;
    ObjectLookAt = nullptr;
    ObjectFollowing = nullptr;
    ObjectLookAtRoot = nullptr;
    LengthMult = 1;
    lengthCast = 0;
    LookAtOffset = CameraOffset = Vector3{};
    CameraRestore();
}

void BQ_ActionCamera::update() {
    if (timeSetByBQK || !HaveAnotherTimeSytem) {
        // Covers half the remaining gap each frame: from 1 toward 0.2 the scale goes 0.6, 0.4,
        // 0.3.
        const float scale = Time::timeScale() + (timeScaleTarget - Time::timeScale()) * 0.5f;
        Time::setTimeScale(scale);
        // The physics step shrinks with the time scale, so motion stays smooth in slow motion: a
        // base step of 0.02 at scale 0.5 becomes 0.01.
        Time::setFixedDeltaTime(initialFixedTimeStep * Time::timeScale());
        if (now() >= slowtimeTemp + SlowTimeDuration) {
            timeSetByBQK = false;
            timeScaleTarget = 1;
        }
    }
    if (InAction && now() >= timeTemp + TimeDuration) ClearTarget();
    // Other code may switch a listed camera back on during the action; it is put off again here
    // until the restore.
    if (cameraTemp)
        for (auto& c : cams)
            if (c && c.get() != MainCamera.get() && c->enabled()) c->setEnabled(false);
    if (MainCamera && SpotLight) SpotLight->setEnabled(MainCamera->enabled());
}

void BQ_ActionCamera::fixedUpdate() {
    Transform* me = transform();
    if (!onWallCollision) {
        // The clamp means only a Damping below 1 smooths the move; the default of 10 becomes 1 and
        // reaches the goal in one step.
        me->setPosition(Vector3::lerp(me->position(), cameraPosition, std::clamp(Damping, 0.f, 1.f)));
    } else {
        // onWallCollision and lengthCast still hold the previous step's result here. The goal is
        // moved along as well, so the next free step does not start by pulling toward a point
        // behind the wall.
        me->setPosition(lookAtPosition - me->forward() * lengthCast);
        cameraPosition = me->position();
    }
    const Vector3 target = lookAtPosition + LookAtOffset;
    if (!(target == me->position())) me->lookAt(target);
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform()->position();
    // Needs the old lengthCast, possibly shortened by a wall, so it has to run before the full
    // length is put back below.
    if (Follow) cameraPosition = lookAtPosition - me->forward() * lengthCast + CameraOffset;
    lengthCast = Length * LengthMult;
    if (InAction) {
        onWallCollision = false;
        const Vector3 from = lookAtPosition + LookAtOffset;
        float d = Vector3::distance(from, me->position());
        if (d == 0) d = 0.01f;
        // The wall ray runs from the look-at point back toward the camera. With the camera 20
        // away, Length 15 and ColliderOffset 1, it reaches 16.
        d = std::min(d, Length);
        RaycastHit hit;
        if (Physics::raycast(from, -me->forward(), hit, d + ColliderOffset) && hit.collider &&
            hit.collider->gameObject() != gameObject() && hit.collider->gameObject()->layer() != IgnoreCameraLayer &&
            !hit.collider->getComponent<BQ_BulletHiter>()) {
            lengthCast = hit.distance;
            onWallCollision = true;
        }
        // Keeps the goal 1 above ground found within 1 below the camera: ground at height 3 gives
        // a goal height of 4.
        if (Physics::raycast(me->position(), -Vector3::up(), hit, 1) && hit.collider &&
            hit.collider->gameObject() != gameObject() && hit.collider->gameObject()->layer() != IgnoreCameraLayer)
            cameraPosition.y = hit.point.y + 1;
    }
    if (!CollisionEnabled) onWallCollision = false;
}

void BQ_ActionCamera::describe(TypeBuilder<BQ_ActionCamera>& t) {
    using C = BQ_ActionCamera;
    t.field("ActionPresets", &C::ActionPresets)
        .field("ObjectLookAt", &C::ObjectLookAt)
        .field("ObjectFollowing", &C::ObjectFollowing)
        .field("ObjectLookAtRoot", &C::ObjectLookAtRoot)
        .field("PositionHit", &C::PositionHit)
        .field("TimeDuration", &C::TimeDuration)
        .field("SlowTimeDuration", &C::SlowTimeDuration)
        .field("PresetIndex", &C::PresetIndex)
        .field("RandomIndex", &C::RandomIndex)
        .field("InAction", &C::InAction)
        .field("Detected", &C::Detected)
        .field("HitTarget", &C::HitTarget)
        .field("timeTemp", &C::timeTemp)
        .field("slowtimeTemp", &C::slowtimeTemp)
        .field("timeScaleTarget", &C::timeScaleTarget)
        .field("cameraTemp", &C::cameraTemp)
        .field("Follow", &C::Follow)
        .field("Length", &C::Length)
        .field("LengthMult", &C::LengthMult)
        .field("lengthCast", &C::lengthCast)
        .field("Damping", &C::Damping)
        .field("IgnoreCameraLayer", &C::IgnoreCameraLayer)
        .field("ColliderOffset", &C::ColliderOffset)
        .field("SpotLight", &C::SpotLight)
        .field("MainCamera", &C::MainCamera)
        .field("timeSetByBQK", &C::timeSetByBQK)
        .field("cams", &C::cams)
        .field("CameraOffset", &C::CameraOffset)
        .field("LookAtOffset", &C::LookAtOffset)
        .field("cameraPosition", &C::cameraPosition)
        .field("lookAtPosition", &C::lookAtPosition)
        .field("CollisionEnabled", &C::CollisionEnabled)
        .field("onWallCollision", &C::onWallCollision)
        .field("HaveAnotherTimeSytem", &C::HaveAnotherTimeSytem)
        .op("CameraActive", &C::CameraActive)
        .op("CameraRestore", &C::CameraRestore)
        .op("ClearTarget", &C::ClearTarget)
        .op("setTarget", &C::setTarget)
        .op("ActionBullet", &C::ActionBullet)
        .op("TimeSet", &C::TimeSet);
    t.staticField("instance", &C::instance).staticField("initialFixedTimeStep", &C::initialFixedTimeStep);
}
