/*
 * Flies a bullet by hand and finds what it meets with rays. awake fixes the muzzle position and
 * fetches a preset; start sets the velocity, casts the first strike ray and, if that handled
 * nothing, searches the path ahead. From then on each fixedUpdate moves the bullet, casts a strike
 * ray back over the stretch flown and looks ahead for a target. All strikes go through strikeRay,
 * which shares hittedList and hitcount between rays, and destroyed stops the flight. Destruction
 * is requested through finish, and onDestroy tells the gun.
 */
#include "game/rifle/BQ_Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/rifle/BQ_ActionCamera.h"
#include "game/rifle/BQ_ActionPreset.h"
#include "game/rifle/BQ_BulletHiter.h"
#include "game/rifle/Gun.h"
#include "game/rifle/ShotLanding.h"
#include "game/rifle/ShotRays.h"

using namespace hunt;

Ref<BQ_Bullet> BQ_Bullet::inst;

namespace {
bool listed(const std::vector<std::string>& list, const std::string& tag) {
    return std::find(list.begin(), list.end(), tag) != list.end();
}
// Shortens the text of a float: 2.500000 becomes 2.5, and 40.000000 becomes 40 once the bare point
// is dropped as well.
std::string number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void BQ_Bullet::awake() {
    awoken_ = true;
    inst = Ref<BQ_Bullet>(this);
    initialPosition = transform()->position();
    hits_.reserve(64);
    kept_.reserve(64);
    // The floor of 1 matters for the cast: a negative HitCountMax would turn into a huge size.
    hittedList.reserve(static_cast<size_t>(std::max(HitCountMax, 1)));
    if (BQ_ActionCamera* camera = BQ_ActionCamera::instance.get()) {
        // Fetched in awake so that start's look-ahead already has someone to report to. With no
        // action camera the bullet flies the same but reports nothing.
        actionPreset = Ref<BQ_ActionPreset>(camera->GetPresets());
        if (actionPreset) actionPreset->Shoot(gameObject());
    }
}

bool BQ_Bullet::usesGravity() const {
    const Rigidbody* body = getComponent<Rigidbody>();
    return body && body->useGravity && !body->isKinematic;
}

void BQ_Bullet::start() {
    Transform* me = transform();
    initialVelocity = me->forward() * MuzzleVelocity;
    initialDirection = me->forward();
    pointShoot = latestPosition = me->position();
    if (Rigidbody* body = getComponent<Rigidbody>()) {
        body->mass = 1;
        // Without drag the body agrees with fixedUpdate and curvedPrediction, which both move the
        // bullet by velocity and gravity alone.
        body->drag = 0;
        body->angularDrag = 0;
    }
    destroyed = hited = firsthited = false;
    // A strike close to the muzzle makes the long search ahead pointless, so that runs only when
    // this ray handled nothing.
    if (!strikeRay(true)) {
        if (usesGravity())
            curvedPrediction();
        else
            straightLookAhead();
    }
    invoke("LifeEnd", static_cast<float>(LifeTime));
    velocity_ = initialVelocity;
    if (Rigidbody* body = getComponent<Rigidbody>()) body->setVelocity(velocity_);
    if (velocity_.sqrMagnitude() > 0) me->setForward(velocity_);
    // Set last, so that fixedUpdate leaves the bullet alone until its velocity and direction are
    // ready.
    flying_ = true;
}

void BQ_Bullet::fixedUpdate() {
    if (!flying_) return;
    Transform* me = transform();
    // The flight itself, what the physics world would do to a body that touches nothing; done at
    // the start of the step, so that every ray of this step (the bullet's and its detectors')
    // starts from the same place. A finished bullet stays where it struck.
    const Vector3 from = me->position();
    if (!destroyed) {
        const float dt = Time::deltaTime();
        // Velocity changes before the position does, so this step already moves with the new
        // velocity.
        if (usesGravity()) velocity_ = velocity_ + Physics::gravity() * dt;
        me->setPosition(from + velocity_ * dt);
    }
    moved_ = Vector3::distance(from, me->position());
    if (velocity_.sqrMagnitude() > 0) me->setForward(velocity_);
    if (!destroyed) {
        strikeRay(false);
        if (!hited) runningLookAhead();
    }
    // Stores where the step began, not where it ended, so that update can measure the length of
    // the step.
    latestPosition = from;
}

void BQ_Bullet::update() {
    const float moved = Vector3::distance(latestPosition, transform()->position());
    runningmMagnitude = moved == 0 ? 0.2f : moved;
}

bool BQ_Bullet::passesTags(const RaycastHit& hit) const {
    if (!hit.collider) return false;
    const std::string& tag = hit.collider->gameObject()->tag();
    return !listed(IgnoreTag, tag) && tag != gameObject()->tag();
}

// Compares colliders, not objects, so one object with several colliders can be struck once on
// each.
bool BQ_Bullet::alreadyHit(const Collider* c) const {
    for (const auto& h : hittedList)
        if (h.get() == c) return true;
    return false;
}

// Casts one strike ray and handles its hits from nearest to farthest; true when at least one was
// handled. The first ray runs forward from the muzzle over FirstRaylength. A running ray ends at
// the bullet and starts behind it: at speed 790 and a step of 0.02 the bullet moves 15.8, so the
// ray starts at least 15.8 back and a thin target in between is not skipped.
bool BQ_Bullet::strikeRay(bool first) {
    Engine& engine = Engine::current();
    Transform* me = transform();
    const Vector3 direction = first ? initialDirection : velocity_.normalized();
    // The running ray covers at least this step's move, also when the time scale has just grown.
    const float length = std::max(first ? FirstRaylength : std::max(runningmMagnitude, moved_), 2.f);
    const Vector3 origin = first ? initialPosition : me->position() - direction * length;
    if (lineRenderer) {
        GameObject* line = engine.instantiate(*lineRenderer->gameObject());
        if (auto* l = line ? line->getComponent<LineRenderer>() : nullptr) {
            // World space keeps the drawn line on the ray's own end points, wherever the copy's
            // transform stands.
            l->useWorldSpace = true;
            l->positions = {origin, origin + direction * length};
            line->setName("laser " + number(length) + " direction (" + number(direction.x) + ", " +
                          number(direction.y) + ", " + number(direction.z) + ")");
            engine.destroy(line, 10);
        }
        Log::info("Shoot with size " + number(length));
    }
    Physics::raycastAll(origin, direction, hits_, length, ShotRays::ignoreWalkThruMask);
    kept_.clear();
    for (const RaycastHit& hit : hits_) {
        if (!passesTags(hit)) continue;
        // Keeps only points within 60 degrees of the shot direction, seen from the muzzle. A
        // running ray can reach behind it: 0.5 into the flight, the minimum length of 2 starts the
        // ray 1.5 behind the muzzle.
        if (Vector3::dot((hit.point - initialPosition).normalized(), initialDirection) <= 0.5f) continue;
        // Running rays can overlap, since they are at least 2 long even when a step is shorter, so
        // the same collider may turn up again.
        if (alreadyHit(hit.collider)) continue;
        hittedList.emplace_back(hit.collider);
        kept_.push_back(hit);
        finish(0);
    }
    // Sorted by distance from the muzzle, because the hit limit and the early break below must
    // favour what the bullet reaches first.
    std::sort(kept_.begin(), kept_.end(), [this](const RaycastHit& a, const RaycastHit& b) {
        return Vector3::distance(a.point, initialPosition) < Vector3::distance(b.point, initialPosition);
    });
    int handled = 0;
    for (const RaycastHit& hit : kept_) {
        if (hitcount >= HitCountMax) break;
        ++handled;
        (first ? firsthited : hited) = true;
        ShotLanding::report(hit.point);
        Collider* collider = hit.collider;
        GameObject* struck = collider->gameObject();
        if (Rigidbody* body = collider->attachedRigidbody()) body->addForce(direction * static_cast<float>(HitForce));
        GameObject* effect = nullptr;
        if (BQ_BulletHiter* receiver = struck->getComponent<BQ_BulletHiter>()) {
            if (receiver->ParticleHit && receiver->ParticleHit->root())
                effect = engine.instantiate(*receiver->ParticleHit->root(), hit.point, struck->transform()->rotation());
            // firsthited was set above when this is the first ray, so a strike close to the muzzle
            // is not reported as TargetHited.
            if (actionPreset && !firsthited) actionPreset->TargetHited(*this, *receiver, hit.point);
            me->setPosition(hit.point);
            // The bullet's detectors look once more from the strike point (bulletRayHit scores
            // the zone there).
            gameObject()->sendMessage("BulletStrike");
            receiver->OnHit(hit, *this);
            // Damage travels up from the struck object, so a parent of the collider can take it;
            // the DoHit message travels up from the bullet.
            struck->sendMessageUpwards(DamageMethodName, static_cast<float>(Damage));
            gameObject()->sendMessageUpwards(DoHitMethodName);
        } else if (ParticleHit && ParticleHit->root()) {
            // Only for struck objects without a receiver: a receiver that has no ParticleHit of
            // its own shows no particle effect.
            effect = engine.instantiate(*ParticleHit->root(), hit.point, struck->transform()->rotation());
        }
        if (effect) {
            if (hit.normal.sqrMagnitude() > 0) effect->transform()->setRotation(Quaternion::lookRotation(hit.normal));
            // As a child of the struck object the effect moves along with it.
            if (ParticleSticky) effect->transform()->setParent(struck->transform());
            engine.destroy(effect, 7);
        }
        ++hitcount;
        // DestroyerTag matters only while DestroyWhenHit is off: one ray can then strike several
        // colliders in turn, until a listed tag or HitCountMax ends it.
        if (DestroyWhenHit || hitcount >= HitCountMax || listed(DestroyerTag, struck->tag())) destroyed = true;
        // A finished bullet strikes nothing more: the zone it meets first is the one it damages.
        if (destroyed) break;
    }
    if (destroyed && handled > 0) {
        // Comes after the loop, so the preset hears of a hit before it hears of the bullet's end.
        if (actionPreset) actionPreset->OnBulletDestroy();
        finish(3);
    }
    return handled > 0;
}

// Without gravity the path is a straight line, so one ray covers it. Every receiver that passes
// the tags is reported, so a preset may get several FirstDetected calls.
void BQ_Bullet::straightLookAhead() {
    Transform* me = transform();
    Physics::raycastAll(me->position(), me->forward(), hits_, DetectorLength);
    for (const RaycastHit& hit : hits_) {
        if (!passesTags(hit)) continue;
        BQ_BulletHiter* receiver = hit.collider->getComponent<BQ_BulletHiter>();
        if (receiver && actionPreset && !firsthited) actionPreset->FirstDetected(*this, *receiver, hit.point);
    }
}

void BQ_Bullet::curvedPrediction() {
    const Vector3 g = Physics::gravity();
    const float speed = initialVelocity.magnitude();
    if (speed <= 0) return;
    // Makes each step about one unit long: at speed 790 it lasts about 0.00127 seconds, and a
    // DetectorLength of 2000 gives 2000 steps. The check above keeps a zero speed out of the
    // division.
    const float dt = 1 / speed;
    Vector3 p = initialPosition, v = initialVelocity;
    const int steps = static_cast<int>(DetectorLength);
    for (int i = 0; i < steps; ++i) {
        const Vector3 next = p + v * dt + g * (0.5f * dt * dt);
        v = v + g * dt;
        const Vector3 d = next - p;
        Physics::raycastAll(p, d.normalized(), hits_, d.magnitude());
        for (const RaycastHit& hit : hits_) {
            BQ_BulletHiter* receiver = hit.collider ? hit.collider->getComponent<BQ_BulletHiter>() : nullptr;
            // Colliders without a receiver do not end the search, so a target behind a wall is
            // still found.
            if (!receiver) continue;
            if (actionPreset && !firsthited) {
                Log::info("Bullet Script First bool detected :");
                actionPreset->FirstDetected(*this, *receiver, hit.point);
            }
            return;
        }
        p = next;
    }
}

void BQ_Bullet::runningLookAhead() {
    // Reported once per bullet: past that, or with nobody to tell, the ray would change nothing.
    if (!actionPreset || firsthited || targetdetected) return;
    Transform* me = transform();
    // With the default 40 and steps of 15.8, a target is noticed about two steps before the bullet
    // reaches it.
    Physics::raycastAll(me->position(), me->forward(), hits_, RunningRaylength);
    for (const RaycastHit& hit : hits_) {
        if (!passesTags(hit)) continue;
        BQ_BulletHiter* receiver = hit.collider->getComponent<BQ_BulletHiter>();
        if (!receiver) continue;
        actionPreset->TargetDetected(*this, *receiver, hit.point);
        targetdetected = true;
        return;
    }
}

void BQ_Bullet::LifeEnd() {
    // A bullet still flying lands where it is now; one that has struck and is finished already
    // said where.
    if (!destroyed) ShotLanding::report(transform()->position());
    finish(0);
}

void BQ_Bullet::finish(float delay) {
    // A camera riding on the bullet (the rifle's follow camera) gets off first: the bullet's
    // whole hierarchy goes with it.
    Transform* me = transform();
    // Counts down because unparenting a child shortens the list and shifts those after it.
    for (int i = me->childCount() - 1; i >= 0; --i) {
        Transform* child = me->getChild(i);
        if (child->gameObject()->getComponent<Camera>()) child->setParent(nullptr);
    }
    Engine::current().destroy(gameObject(), delay);
}

void BQ_Bullet::onDestroy() {
    // A newer bullet may have taken inst over already, and its entry has to stay.
    if (inst.get() == this) inst = nullptr;
    // Not while the scene itself goes away.
    if (!awoken_ || !gameObject()->scene() || !gameObject()->scene()->running()) return;
    if (Gun* gun = Gun::instance.get()) gun->bulletDestroyed();
}

// start asks for LifeEnd by name, so the name given to it here has to match that string.
void BQ_Bullet::describe(TypeBuilder<BQ_Bullet>& t) {
    using B = BQ_Bullet;
    t.field("ParticleHit", &B::ParticleHit)
        .field("ParticleSticky", &B::ParticleSticky)
        .field("Damage", &B::Damage)
        .field("DamageMethodName", &B::DamageMethodName)
        .field("DoHitMethodName", &B::DoHitMethodName)
        .field("MuzzleVelocity", &B::MuzzleVelocity)
        .field("LifeTime", &B::LifeTime)
        .field("HitForce", &B::HitForce)
        .field("HitCountMax", &B::HitCountMax)
        .field("DestroyWhenHit", &B::DestroyWhenHit)
        .field("RunningRaylength", &B::RunningRaylength)
        .field("FirstRaylength", &B::FirstRaylength)
        .field("DetectorLength", &B::DetectorLength)
        .field("IgnoreTag", &B::IgnoreTag)
        .field("DestroyerTag", &B::DestroyerTag)
        .field("frontShine", &B::frontShine)
        .field("lineRenderer", &B::lineRenderer)
        .field("hited", &B::hited)
        .field("firsthited", &B::firsthited)
        .field("destroyed", &B::destroyed)
        .field("actionPreset", &B::actionPreset)
        .field("pointShoot", &B::pointShoot)
        .field("initialPosition", &B::initialPosition)
        .field("initialVelocity", &B::initialVelocity)
        .field("initialDirection", &B::initialDirection)
        .field("hittedList", &B::hittedList)
        .field("runningmMagnitude", &B::runningmMagnitude)
        .field("latestPosition", &B::latestPosition)
        .field("hitcount", &B::hitcount)
        .field("targetdetected", &B::targetdetected)
        .op("LifeEnd", &B::LifeEnd);
    t.staticField("inst", &B::inst);
}
