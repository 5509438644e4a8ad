/*
 * Emits particles and moves them through world space under gravity. play() resets the clock, and
 * simulate() then ages the living particles, drops the expired ones and emits new ones from the
 * rate and the bursts. Both sources go through emit() to emitOne(), which applies the particle
 * limit and the emitter shape. Emission can end while particles are still in flight, so simulate()
 * has to go on being called after stop(). Enabling and disabling the component tells RenderSystem
 * whether to track it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldMatrix.h"

namespace hunt {

void ParticleBurst::describe(TypeBuilder<ParticleBurst>& t) {
    t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

// Untracks here as well as in onDisable(), so destruction without a preceding disable also reaches
// RenderSystem.
ParticleSystem::~ParticleSystem() { RenderSystem::track(this, false); }
void ParticleSystem::onEnable() { RenderSystem::track(this, true); }
void ParticleSystem::onDisable() { RenderSystem::track(this, false); }

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("prewarm", &ParticleSystem::prewarm)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeBox", &ParticleSystem::shapeBox)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("seed", &ParticleSystem::seed)
        .field("texture", &ParticleSystem::texture)
        .field("additive", &ParticleSystem::additive)
        .field("streak", &ParticleSystem::streak)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear)
        .op("Emit", &ParticleSystem::emit);
}

void ParticleSystem::awake() {
    // Seeding has to come before play(), whose opening bursts already draw random numbers.
    random_.seed(static_cast<uint32_t>(seed));
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    stoppedByCall_ = false;
    time_ = 0;
    pending_ = 0;
    prewarmDue_ = prewarm && loop;
    // The interval excludes its start and includes its end, so from -1 to 0 picks up bursts at
    // time 0, which simulate()'s first step would pass over.
    emitBurstsIn(-1, 0);  // bursts at the very start come out at once
}

void ParticleSystem::stop() {
    playing_ = false;
    stoppedByCall_ = true;
}

// A system that ran out by itself still counts as playing until its last particle dies. After
// stop() it reports false at once, though the remaining particles live on.
bool ParticleSystem::isPlaying() const {
    return playing_ || (!stoppedByCall_ && !particles_.empty());
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    // At the limit new particles are dropped, not queued, and living ones are not replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos, dir;
    switch (shape) {
        case ParticleShape::Cone: {
            const float a = random_.range(0.f, 2 * Mathf::PI);
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd them at the centre.
            const float r = shapeRadius * std::sqrt(random_.value());
            pos = {r * std::cos(a), r * std::sin(a), 0};
            // Uniform over the cap within shapeAngle of +Z.
            const float cosMax = std::cos(std::clamp(shapeAngle, 0.f, 90.f) * Mathf::Deg2Rad);
            // Picking the cosine evenly gives equal areas of the cap equal chances. At 60 degrees
            // cosMax is 0.5, so c runs between 0.5 and 1.
            const float c = 1 - random_.value() * (1 - cosMax);
            const float s = std::sqrt(std::max(0.f, 1 - c * c));
            const float b = random_.range(0.f, 2 * Mathf::PI);
            dir = {s * std::cos(b), s * std::sin(b), c};
            break;
        }
        case ParticleShape::Sphere: {
            Vector3 v = random_.insideUnitSphere();
            // A point almost at the centre has no usable direction, so it goes forward.
            dir = v.sqrMagnitude() > 1e-12f ? v.normalized() : Vector3::forward();
            pos = v * shapeRadius;
            break;
        }
        case ParticleShape::Box:
            pos = {random_.range(-0.5f, 0.5f) * shapeBox.x, random_.range(-0.5f, 0.5f) * shapeBox.y,
                   random_.range(-0.5f, 0.5f) * shapeBox.z};
            dir = Vector3::forward();
            break;
    }
    const Matrix4 world = worldMatrix(*transform());
    Particle p;
    p.position = world.transformPoint(pos);
    // The spawn point takes the full matrix but the direction only the rotation, so the object's
    // scale widens the shape without changing the speed.
    p.velocity = transform()->rotation() * dir * startSpeed;
    // Kept above zero because simulate() divides the age by it.
    p.lifetime = std::max(1e-4f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::emitBurstsIn(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) emit(b.count);
}

// Past this a lifetime is not run out in full before the first frame.
constexpr float kMaxPrewarm = 30;

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    if (prewarmDue_) {
        // Cleared before the loop, since simulate() calls itself there and would otherwise start
        // the prewarm again without end.
        prewarmDue_ = false;
        constexpr float kStep = 0.05f;
        // One lifetime is run in steps of 0.05 seconds: 2 seconds take about 40 steps, and the 30
        // second cap about 600.
        const int steps = static_cast<int>(std::ceil(std::clamp(startLifetime, 0.f, kMaxPrewarm) / kStep));
        for (int i = 0; i < steps && playing_; ++i) simulate(kStep);
    }
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Blends from the system's current startColor, so changing it recolours living particles
        // too.
        if (colorOverLifetime) p.color = Color::lerp(startColor, endColor, p.age / p.lifetime);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    // A zero duration would make each step zero long, and the loop below would not finish.
    const float cycle = std::max(1e-3f, duration);
    float from = time_;
    float remaining = dt;
    // The frame is cut at cycle ends so bursts on both sides fire. With a looping duration of 1,
    // time 0.75 and dt 0.5, it runs 0.25 to the end, wraps, runs 0.25 more and leaves time_ at
    // 0.25.
    while (remaining > 0 && playing_) {
        if (from >= cycle) {  // the duration was shortened under a running cycle
            if (!loop) {
                playing_ = false;
                break;
            }
            from = 0;
        }
        const float step = std::min(remaining, cycle - from);
        const float to = from + step;
        pending_ += static_cast<double>(emissionRate) * step;
        // The fraction carries over: a rate of 10 over 0.25 seconds gives 2.5, so 2 are emitted
        // now and 3 next time. The small addition keeps a sum that rounding left just under a
        // whole number from losing a particle.
        const int n = static_cast<int>(std::floor(pending_ + 1e-6));
        pending_ -= n;
        emit(n);
        emitBurstsIn(from, to);
        remaining -= step;
        if (to >= cycle) {
            if (loop) {
                from = 0;
                // The next step excludes its start time, so bursts at time 0 are fired here for
                // the new cycle.
                emitBurstsIn(-1, 0);
            } else {
                playing_ = false;
                from = cycle;
            }
        } else {
            from = to;
        }
    }
    time_ = from;
}

}  // namespace hunt
