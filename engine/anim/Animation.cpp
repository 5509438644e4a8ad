/*
 * Keeps one state per named clip and turns those states into a pose once a frame. play, crossFade
 * and stop only change a state's time, weight, fade or enabled flag; the transforms move later,
 * when animate or sample hands the enabled states to the mixer. The state list is built lazily
 * from clip and clips, so methods that look up a state sync first. The component gets its frame
 * calls only between onEnable and onDisable.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt {

void Animation::syncStates() {
    // syncedClips_ starts at the largest size_t, so the first call gets past this test even when
    // there are no clips.
    if (syncedClips_ == clips.size() && syncedDefault_ == clip.get()) return;
    auto ensure = [this](AnimationClip* c) {
        // The first clip to claim a name keeps it, and the default clip is offered first.
        if (!c || state(c->name())) return;
        states_.push_back(std::make_unique<AnimationState>(c->name(), c));
    };
    // Recorded before ensure runs, because ensure calls state(), which calls syncStates again; set
    // later, the two would recurse without end.
    syncedClips_ = clips.size();
    syncedDefault_ = clip.get();
    ensure(clip.get());
    for (const Ref<AnimationClip>& c : clips) ensure(c.get());
}

AnimationState* Animation::state(std::string_view name) {
    syncStates();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() {
    syncStates();
    return states_;
}

int Animation::clipCount() {
    return static_cast<int>(states().size());
}

AnimationState* Animation::addClip(AnimationClip* c, std::string name) {
    if (!c) return nullptr;
    syncStates();
    for (auto& s : states_)
        if (s->name() == name) {
            // The old state is destroyed here, so pointers to it dangle; other states stay where
            // they are even when the vector grows.
            s = std::make_unique<AnimationState>(std::move(name), c);
            return s.get();
        }
    states_.push_back(std::make_unique<AnimationState>(std::move(name), c));
    return states_.back().get();
}

void Animation::stopOthers(AnimationState* keep, PlayMode mode) {
    for (auto& s : states_)
        if (s.get() != keep && (mode == PlayMode::StopAll || s->layer == keep->layer)) s->stop();
}

bool Animation::play(PlayMode mode) {
    if (!clip) {
        Log::warning("'" + gameObject()->name() + "' has no default clip to play");
        return false;
    }
    return play(clip->name(), mode);
}

bool Animation::play(std::string_view name, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) {
        Log::warning("'" + gameObject()->name() + "' has no clip named '" + std::string(name) +
                     "'");
        return false;
    }
    stopOthers(s, mode);
    if (!s->enabled()) s->setTime(0);
    s->setEnabled(true);
    s->setWeight(1);
    // Drops a fade left by an earlier crossFade, which would otherwise keep pulling the weight
    // away from 1.
    s->fade() = {};
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) {
        Log::warning("'" + gameObject()->name() + "' has no clip named '" + std::string(name) +
                     "'");
        return false;
    }
    // Written as a negation so that NaN, like zero and negative lengths, switches at once instead
    // of reaching the division.
    if (!(fadeLength > 0)) return play(name, mode);
    // Weight per second: a fadeLength of 0.25 gives a rate of 4.
    float rate = 1.f / fadeLength;
    for (auto& o : states_) {
        if (o.get() == s || !o->enabled()) continue;
        if (mode == PlayMode::StopSameLayer && o->layer != s->layer) continue;
        o->fade() = {true, 0.f, rate, true};
    }
    // A state that already runs keeps its time and weight, so the fade starts from what is on
    // screen without a jump.
    if (!s->enabled()) {
        s->setTime(0);
        s->setWeight(0);
        s->setEnabled(true);
    }
    s->fade() = {true, 1.f, rate, false};
    return true;
}

void Animation::stop() {
    for (auto& s : states()) s->stop();
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) s->stop();
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled()) return true;
    return false;
}

bool Animation::isPlaying(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s->enabled();
    return false;
}

void Animation::sample() {
    syncStates();
    mixer_.setRoot(transform());
    mixer_.begin();
    for (auto& s : states_)
        if (s->enabled() && s->clip()) mixer_.add(*s->clip(), s->clipTime(), s->weight());
    mixer_.apply();
}

void Animation::animate(float dt) {
    // Returns before the clocks advance, so an unseen object resumes where it paused.
    if (cullingType == AnimationCullingType::BasedOnRenderers && !visible_) return;
    syncStates();
    mixer_.setRoot(transform());
    mixer_.begin();
    if (preparedStates_ != states_.size() || preparedGeneration_ != mixer_.generation()) {
        // Every clip bound at once, the first time: a clip first played in a later frame costs
        // that frame nothing more. (Bones that only such a clip moves take their rest pose now.)
        for (auto& s : states_)
            if (s->clip()) mixer_.prepare(*s->clip());
        preparedStates_ = states_.size();
        preparedGeneration_ = mixer_.generation();
    }
    for (auto& s : states_) {
        if (!s->enabled()) continue;
        bool playing = s->advance(dt);
        // A clip that ends this frame still shows its last pose.
        if (s->clip()) mixer_.add(*s->clip(), s->clipTime(), s->weight());
        // stop() rewinds, so it has to follow the add above, which reads the clip time and weight.
        if (!playing) s->stop();
    }
    mixer_.apply();
}

void Animation::awake() {
    syncStates();
}

void Animation::onEnable() {
    AnimationSystem::install(Engine::current()).add(this);
    if (playAutomatically && clip) play();
}

void Animation::onDisable() {
    // The system is looked up, not installed, so disabling while none exists does nothing.
    if (auto* sys = Engine::current().system<AnimationSystem>()) sys->remove(this);
}

void Animation::playOp(std::string name) {
    if (name.empty())
        play();
    else
        play(name);
}

void Animation::crossFadeOp(std::string name) {
    crossFade(name);
}

void Animation::describe(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("cullingType", &Animation::cullingType)
        .op("Play", &Animation::playOp)
        .op("CrossFade", &Animation::crossFadeOp)
        .op("Stop", &Animation::stopOp);
}

}  // namespace hunt
