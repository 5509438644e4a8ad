/*
 * Runs the rifle: firing, the ammunition cycle, the scope and the sway of the model. Shoot and
 * Reload act only in gunState 0 and leave a new state behind; update then has advanceState carry
 * the cycle on, timed by the cooldown and by the progress of the bolt and reload clips. The
 * slider, the buttons and the step methods all write Zooming and IndexZoom, which update turns
 * into field of view, mouse sensitivity and overlays. The kick and the sensitivity go out through
 * FPSmotor, whose motion in turn sways the model in fixedUpdate.
 */
#include "game/rifle/Gun.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/hunt/TimeManager.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletRayHit.h"
#include "game/rifle/follow.h"
#include "game/state/GlobalScripts.h"

using namespace hunt;

Ref<Gun> Gun::instance;
bool Gun::camDetachChk = false;

namespace {
// Compares exactly, so a colour fading toward green counts only once it arrives. Shoot reads a
// green reticle as the sign to send the camera after the bullet.
bool pureGreen(const Ref<Image>& image) {
    return image && image->color.r == 0 && image->color.g == 1 && image->color.b == 0 && image->color.a == 1;
}
}  // namespace

// Accepts an unset image, so callers can pass optional overlays without a test.
void Gun::show(const Ref<Image>& image, bool visible) {
    if (image) image->gameObject()->setActive(visible);
}

Animation* Gun::animation() const { return getComponent<Animation>(); }

void Gun::awake() {
    // The authored pose is stored before the rifle is lowered by one unit; fixedUpdate eases back
    // to it, which raises the rifle into view. Stored after the drop, the lowered place would
    // become the rest pose.
    rotationTemp = transform()->localRotation();
    positionTemp = transform()->localPosition();
    transform()->setLocalPosition(positionTemp - Vector3::up());
}

void Gun::start() {
    instance = Ref<Gun>(this);
    const std::string me = gameObject()->name();
    Animation* anim = animation();
    // The bolt and reload states wait on clip progress, so the clips have to keep running while
    // the model is not drawn, as when HideGun switches the gun view off behind the scope.
    if (anim) anim->cullingType = AnimationCullingType::AlwaysAnimate;
    FPSmotor = Ref<FPSController>(transform()->root()->gameObject()->getComponentInChildren<FPSController>(true));
    Zooming = false;
    audiosource = Ref<AudioSource>(getComponent<AudioSource>());
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // The chamber holds one round at most; further rounds are counted in Clip.
    if (AmmoIn > 1) AmmoIn = 1;
    // Scene-authoring faults the rifle lives with: say so once, then carry on.
    if (!Bullets) Log::warning(me + ": no bullet template; shots animate and use ammunition but fire no bullet");
    if (ZoomFOVLists.empty()) Log::warning(me + ": no zoom steps; the scope keeps its field of view");
    if (!anim) Log::warning(me + ": no clip animation; the rifle neither cycles nor reloads");
    else {
        if (!anim->state(ReloadPose)) Log::warning(me + ": no '" + ReloadPose + "' clip; the rifle never reloads");
        if (!SemiAuto && !anim->state(BoltPose))
            Log::warning(me + ": no '" + BoltPose + "' clip; the bolt is worked at once");
    }
}

void Gun::playOnce(const Ref<AudioClipAsset>& clip) {
    if (audiosource && clip && audiosource->isActiveAndEnabled()) audiosource->playOneShot(clip.get());
}

// Sets the values instead of adding to them, so a new kick replaces what is left of the last one.
// FPSController then lets both the roll and the lift fade to zero.
void Gun::kick(float roll, float vertical) {
    if (!Zooming || !FPSmotor) return;
    FPSmotor->localCameraRotationOffset = Vector3{0, 0, roll};
    FPSmotor->stunY = vertical;
}

void Gun::Shoot() {
    // With FireRate 0.5, a shot at 10.0 blocks the next until the clock is past 10.5. Any state
    // but 0 means the cooldown, bolt or reload still has the rifle.
    if (!Active || !(Time::time() > timefire + FireRate) || gunState != 0) return;
    if (AmmoIn > 0) {
        // Set directly and not through kick, so an unscoped shot lifts the view too.
        if (FPSmotor) FPSmotor->stunY = KickPower;
        playOnce(SoundGunFire);
        for (int i = 0; i < BulletNum; ++i) {
            if (!Bullets || !NormalCamera) continue;
            follow::followChk = pureGreen(simpleAim);
            Transform* cam = NormalCamera->transform();
            GameObject* b = Engine::current().instantiate(*Bullets, cam->position(), cam->rotation());
            bullet = Ref<GameObject>(b);
            const float r1 = static_cast<float>(Random::Range(-Spread, Spread));
            const float r2 = static_cast<float>(Random::Range(-Spread, Spread));
            const float r3 = static_cast<float>(Random::Range(-Spread, Spread));
            // Offset and spread count in thousandths of the unit forward vector: an Offset.x of 5
            // with an r1 of 2 adds 0.007, about 7 units of drift over a distance of 1000.
            if (b) b->transform()->setForward(cam->forward() + Vector3{Offset.x + r1, Offset.y + r2, r3} * 0.001f);
            if (follow::followChk && b)
                launchFollowCamera();
            else
                invoke("bulletOn", 0.01f);
        }
        // Lets the coming bolt cycle throw a shell again.
        boltout = false;
        if (Animation* anim = animation()) {
            anim->stop();
            anim->play(ShootPose, PlayMode::StopAll);
        }
        // Two clocks start together: timefire holds back the next call of Shoot, cooldowntime ends
        // state 1.
        timefire = cooldowntime = Time::time();
        if (SemiAuto) {
            ejectShell();
            if (Clip <= 0) {
                gunState = 3;
            } else {
                // The next round moves from clip to chamber at once: a Clip of 5 becomes 4 with
                // AmmoIn back at 1, and the state stays 0, so no bolt cycle follows.
                --Clip;
                AmmoIn = 1;
            }
        } else {
            // The chamber is now empty. After the cooldown, state 0 finds AmmoIn at 0 and works
            // the bolt.
            gunState = 1;
            --AmmoIn;
        }
    }
    // Replaces the cooldown state set above: after the last round the rifle goes directly to the
    // reload. Pulling the trigger on an empty rifle ends here as well.
    if (Clip <= 0) gunState = 3;
}

void Gun::bulletOn() {
    // Shoot calls this with a delay, so the reference may be empty by now.
    if (!bullet) return;
    // The bullet's flight is its BQ_Bullet component, found by name: a template without one (or a
    // game without the class) flies nothing and breaks nothing.
    const TypeInfo* flight = TypeRegistry::global().find("BQ_Bullet");
    if (!flight) return;
    if (Component* c = bullet->getComponent(*flight)) c->setEnabled(true);
}

void Gun::Reload() {
    if (gunState != 0) return;
    // Rounds left in the rifle are dropped, not returned to AmmoPack. With ClipSize 5, 3 rounds
    // left and 20 in the pack, the reload ends at 5 in the clip and 15 in the pack.
    Clip = 0;
    AmmoIn = 0;
    gunState = 3;
}

void Gun::ZoomToggle() {
    Zooming = true;
    // Each call goes one step further in, and the call after the last step leaves the scope: with
    // three steps, calls from index 0 give 1, then 2, then unzoomed at 0.
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        ++IndexZoom;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0) {
        // Stops at the ends, where ZoomToggle wraps. The size is made an int before the
        // subtraction, so an empty list gives -1 and not a huge unsigned number.
        if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) ++IndexZoom;
    } else if (IndexZoom > 0) {
        --IndexZoom;
    }
}

void Gun::ZoomButton() {
    Zooming = true;
    if (mainSlider) {
        // Any value above 0 means a raised scope to sliderValue, and the whole part of 0.15
        // selects step 0.
        mainSlider->setValue(0.15f);
        mainSlider->gameObject()->setActive(true);
    }
    show(simpleAim, false);
}

void Gun::ZoomButton1() {
    Zooming = false;
    if (mainSlider) {
        mainSlider->setValue(0);
        mainSlider->gameObject()->setActive(false);
    }
    show(simpleAim, true);
}

void Gun::sliderValue() {
    if (!mainSlider) return;
    const float v = mainSlider->value();
    // The whole part of the slider selects the step, so 2.7 gives 2. easeFieldOfView clamps the
    // index when it reads the list.
    if (IndexZoom <= static_cast<int>(ZoomFOVLists.size()) - 1) IndexZoom = static_cast<int>(v);
    if (v > 0) {
        Zooming = true;
        show(simpleAim, false);
    } else if (v == 0) {
        Zooming = false;
        show(simpleAim, true);
        show(crossHairOwnUse, false);
    }
}

void Gun::SetActive(bool active) {
    Active = active;
    gameObject()->setActive(active);
    // Switching either way resets the scope and lowers the rifle: one switched on rises again
    // through fixedUpdate, and one switched off hands back the normal field of view at once, since
    // its update no longer eases it.
    IndexZoom = 0;
    Zooming = false;
    transform()->setLocalPosition(positionTemp - Vector3::up());
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

// Ends the bullet's view: normal speed, the follow camera back under the main camera, and the
// overlay that fits Zooming.
void Gun::CamReset() {
    bulletRayHit::Bullet_hitted = false;
    Time::setTimeScale(1);
    if (followCam && NormalCamera) {
        Transform* f = followCam->transform();
        f->setParent(NormalCamera->transform());
        f->setDetachOnParentDestroy(false);  // back on the rig, it goes with the rig
        if (auto* smooth = f->gameObject()->getComponent<SmoothFollow>()) smooth->setEnabled(false);
        // This pose is local, so it has to follow setParent; set earlier, it would be measured
        // from the former parent.
        f->setLocalPosition({-0.545f, 0.06999969f, -0.982f});
        f->setLocalEulerAngles({0, 27.055f, 0});
    }
    show(simpleAim, true);
    if (Zooming) {
        show(crossHairOwnUse, true);
        show(simpleAim, false);
    }
}

void Gun::ejectShell() {
    if (!Shell || !ShellSpawn) return;
    Engine& engine = Engine::current();
    GameObject* s = engine.instantiate(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (!s) return;
    if (auto* body = s->getComponent<Rigidbody>()) {
        body->addForce(ShellSpawn->right() * 2);
        body->addTorque(Random::rotationUniform().eulerAngles() * 10);
    }
    // Removed after 5 seconds, so that shells do not pile up over a long hunt.
    engine.destroy(s, 5);
}

// Takes the cycle one step per call: 0 ready, 1 cooldown, 2 bolt moving, 3 reload requested, 4
// reload running. A bolt-action shot with rounds left goes 1, 0, 2, 0; after the last round it
// goes 3, 4, 0, and then 2, 0 to chamber the first new round.
void Gun::advanceState(Animation& anim) {
    switch (gunState) {
    case 0:
        if (AmmoIn >= 1) break;
        if (Clip < 1) {
            gunState = 3;
            break;
        }
        if (AnimationState* bolt = anim.state(BoltPose)) {
            anim.clip = Ref<AnimationClip>(bolt->clip());
            anim.crossFade(BoltPose, 0.5f, PlayMode::StopAll);
        }
        gunState = 2;
        kick(20, 0.2f);
        playOnce(SoundBoltStart);
        // The round leaves Clip as the bolt starts but reaches AmmoIn only near the end of the
        // clip. In between Clip has gone from 5 to 4 and the chamber is still empty.
        --Clip;
        break;
    case 1:
        if (Time::time() >= cooldowntime + CooldownTime) gunState = 0;
        break;
    case 2: {
        AnimationState* bolt = anim.state(BoltPose);
        // Without a bolt clip the bolt is worked at once rather than never.
        const float n = bolt ? (anim.play(), bolt->normalizedTime()) : 1.f;
        // Thrown once, at the BoltTime fraction of the clip; boltout holds it back in the frames
        // after. Since a shot clears the flag, chambering a round after a reload by hand throws no
        // second shell.
        if (n > BoltTime && Shell && ShellSpawn && !boltout) {
            ejectShell();
            boltout = true;
            kick(-5, 0.1f);
        }
        // Ending at 0.9 leaves the last tenth of the clip for the blend into the idle pose.
        if (n > 0.9f) {
            AmmoIn = 1;
            gunState = 0;
            anim.crossFade(IdlePose);
            playOnce(SoundBoltEnd);
        }
        break;
    }
    case 3: {
        AnimationState* reload = anim.state(ReloadPose);
        // With no reload clip or nothing in the pack the request is dropped, and the counts stay
        // as they are.
        if (!reload || (AmmoPack < 1 && !InfinityAmmo)) {
            gunState = 0;
            break;
        }
        anim.clip = Ref<AnimationClip>(reload->clip());
        anim.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
        // The scope comes down for the reload; the next update sees Zooming false and clears the
        // overlay.
        Zooming = false;
        gunState = 4;
        playOnce(SoundReloadStart);
        break;
    }
    case 4: {
        AnimationState* reload = anim.state(ReloadPose);
        if (!reload) {
            gunState = 0;
            break;
        }
        // The progress of the reload clip is what ends this state, so it is put back if another
        // clip has become current.
        if (anim.clip.get() != reload->clip()) {
            anim.clip = Ref<AnimationClip>(reload->clip());
            anim.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
        }
        if (reload->normalizedTime() > 0.8f) {
            gunState = 0;
            if (InfinityAmmo) {
                Clip = ClipSize;
            } else {
                // A ClipSize of 5 with 3 in the pack takes 3 and leaves 0, so the pack does not go
                // negative.
                const int take = std::min(ClipSize, AmmoPack);
                AmmoPack -= take;
                Clip = take;
            }
            if (Clip >= 1) {
                anim.crossFade(IdlePose);
                playOnce(SoundReloadEnd);
            }
        }
        break;
    }
    default:
        break;
    }
}

void Gun::easeFieldOfView() {
    if (!NormalCamera) return;
    float target = fovTemp;
    if (Zooming) {
        // Without steps there is nothing to aim for, so the view and MouseSensitiveZoom stay as
        // they are.
        if (ZoomFOVLists.empty()) return;
        const int i = std::clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1);
        target = ZoomFOVLists[i];
        // A narrower view turns more slowly: with MouseSensitive 1, a step of 20 degrees gives
        // 0.32 and one of 10 gives 0.16.
        MouseSensitiveZoom = MouseSensitive * 0.16f / 10 * target;
    }
    // Covers a tenth of the remaining way per call: from 60 toward 20 the view goes to 56, then
    // 52.4.
    NormalCamera->fieldOfView += (target - NormalCamera->fieldOfView) / 10;
}

void Gun::update() {
    // Normal speed after a bullet's slow motion, while the hunt runs: the briefing, the pause and
    // the end of the level hold the game still on purpose, and the rifle leaves them be.
    const bool hunting = GlobalScripts::GameStarted && !GlobalScripts::timeOver;
    if (!bullet && hunting && Time::timeScale() != 1 && time) time->DoSlowotion(1, 1);
    if (!Zooming) {
        if (mainSlider) mainSlider->setValue(0);
        // A scope lowered by other means than the slider (the desktop's button, a reload) takes
        // its overlay down too, and in that frame brings the plain reticle back unless the bullet
        // camera has the view.
        show(crossHairOwnUse, false);
        if (wasZooming_ && NormalCamera && NormalCamera->enabled()) show(simpleAim, true);
    }
    // Stored after the test above, which needs the last frame's value to bring the reticle back
    // just once per lowering.
    wasZooming_ = Zooming;
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);
    Animation* anim = animation();
    // An inactive rifle, or one without an animation, still gets the overlay work above but no
    // ammunition cycle, sensitivity or zoom easing.
    if (!anim || !Active) return;
    advanceState(*anim);
    if (FPSmotor) {
        // easeFieldOfView runs further down, so a new zoom step reaches the sensitivity one frame
        // later.
        const float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = mult;
        FPSmotor->sensitivityYMult = mult;
        FPSmotor->Noise = Zooming;
    }
    easeFieldOfView();
    if (audiosource) audiosource->pitch = std::max(Time::timeScale(), 0.5f);
}

void Gun::fixedUpdate() {
    if (!FPSmotor || !Active) return;
    // Half the motor's speed picks the bob: above 4 units a second the strong one, below 2 the
    // standing one, and the middle one in between.
    const float speed = std::clamp(FPSmotor->motor ? FPSmotor->motor->velocity().magnitude() * 0.5f : 0.f, 0.f, 10.f);
    float a = 0.1f, f = 1;
    if (speed > 2) {
        a = 0.2f;
        f = 1.4f;
    } else if (speed < 1) {
        a = 0.05f;
        // At frequency 0 the sine is 0 and the cosine 1, so the bob stops and leaves a steady lift
        // of 0.015.
        f = 0;
    }
    const float t = Time::time();
    const float step = Time::deltaTime();
    // The vertical swing runs at twice the sideways rate, so the rifle rises and falls twice in
    // each sway from side to side.
    const Vector3 target = positionTemp + Vector3{a * 0.2f * std::sin(f * t * 5), a * 0.3f * std::cos(f * t * 10), 0};
    Transform* me = transform();
    // The same easing raises the rifle after awake or SetActive has lowered it.
    me->setLocalPosition(Vector3::lerp(me->localPosition(), target, 4 * step));
    // Adds the view's turn since the last frame and a lean of 7 degrees at full sideways input, so
    // the model reacts to looking and strafing.
    const Vector3 e = rotationTemp.eulerAngles() +
                      Vector3{FPSmotor->rotationDif.x, FPSmotor->rotationDif.y, 7 * FPSmotor->direction.x};
    me->setLocalRotation(Quaternion::slerp(me->localRotation(), Quaternion::euler(e), 3 * step));
}

void Gun::describe(TypeBuilder<Gun>& t) {
    t.field("Active", &Gun::Active)
        .field("Bullets", &Gun::Bullets)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Offset", &Gun::Offset)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("Zooming", &Gun::Zooming)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("boltout", &Gun::boltout)
        .field("timefire", &Gun::timefire)
        .field("gunState", &Gun::gunState)
        .field("audiosource", &Gun::audiosource)
        .field("fovTemp", &Gun::fovTemp)
        .field("cooldowntime", &Gun::cooldowntime)
        .field("rotationTemp", &Gun::rotationTemp)
        .field("positionTemp", &Gun::positionTemp)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("FPSmotor", &Gun::FPSmotor)
        .field("crossHairOwnUse", &Gun::crossHairOwnUse)
        .field("simpleAim", &Gun::simpleAim)
        .field("mainSlider", &Gun::mainSlider)
        .field("followCam", &Gun::followCam)
        .field("gunCam", &Gun::gunCam)
        .field("bullet", &Gun::bullet)
        .field("firstGun", &Gun::firstGun)
        .field("gunHideParts", &Gun::gunHideParts)
        .field("time", &Gun::time)
        .field("followCamEndPosition", &Gun::followCamEndPosition)
        .field("followInitialPosition", &Gun::followInitialPosition)
        .field("fireGlow", &Gun::fireGlow)
        .op("Shoot", &Gun::Shoot)
        .op("Reload", &Gun::Reload)
        .op("Zoom", &Gun::Zoom)
        .op("ZoomToggle", &Gun::ZoomToggle)
        .op("ZoomDelta", &Gun::ZoomDelta)
        .op("ZoomButton", &Gun::ZoomButton)
        .op("ZoomButton1", &Gun::ZoomButton1)
        .op("sliderValue", &Gun::sliderValue)
        .op("SetActive", &Gun::SetActive)
        .op("CamReset", &Gun::CamReset)
        .op("bulletOn", &Gun::bulletOn)
        .op("GunParts", &Gun::GunParts);
    // Both are shared by all rifles, so they are registered apart from the fields of a single one.
    t.staticField("instance", &Gun::instance).staticField("camDetachChk", &Gun::camDetachChk);
}
