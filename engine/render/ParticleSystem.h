#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/TextureAsset.h"

namespace hunt {

enum class ParticleShape { Cone, Sphere, Box };

struct ParticleBurst {
    HUNT_RECORD(ParticleBurst)
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void describe(TypeBuilder<ParticleBurst>& t);
};

// Particles simulated headless in the render system's animate phase (game time), in world space.
//
// While playing, `emissionRate` particles a second are emitted (fractions carry over between
// frames) plus each burst when its time in the cycle comes; a cycle lasts `duration` seconds and
// starts over when `loop` is set. Each particle starts at a point of the shape (a cone's base disc,
// inside a sphere, inside a box; shapes face the object's +Z), moves at `startSpeed` along the
// shape's direction (within `shapeAngle` of +Z for a cone, outward for a sphere, +Z for a box),
// falls with 9.81 m/s² × gravityModifier and dies after `startLifetime` seconds. No more than
// maxParticles live at once.
//
// With `prewarm`, a looping system starts full, as if it had run for a lifetime already: the first
// frame it simulates after play() first runs `startLifetime` seconds (30 at most) in steps of 1/20 s (weather
// that is falling when a level opens, not starting from its roof).
//
// Drawn as camera-facing squares `startSize` wide, or, with `streak` above 0, as streaks along
// their motion (rain): `startSize` wide and as long as the particle moves in `streak` seconds.
//
// isPlaying() is true from play() until stop(), or until a cycle of a non-looping system has ended
// and its last particle has died. stop() ends emission at once; live particles run out their life.
// Randomness comes from the system's own generator (seeded by `seed`), never the game's.
class ParticleSystem : public Component {
    HUNT_COMPONENT(ParticleSystem)
public:
    ~ParticleSystem() override;

    bool playOnAwake = true;
    bool loop = true;
    bool prewarm = false;
    float duration = 5;
    float emissionRate = 10;
    std::vector<ParticleBurst> bursts;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    bool colorOverLifetime = false;  // fade from startColor to endColor over each life
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone, degrees
    float shapeRadius = 1;  // cone base, sphere
    Vector3 shapeBox{1, 1, 1};
    int maxParticles = 1000;
    int seed = 1;
    Ref<TextureAsset> texture;
    bool additive = false;
    float streak = 0;  // seconds of motion a particle's streak spans; 0 draws squares

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color = Color::white();  // current colour
    };
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void play();
    void stop();
    void clear() { particles_.clear(); }
    // Emits `count` particles at once, playing or not.
    void emit(int count);
    bool isPlaying() const;
    bool isEmitting() const { return playing_; }
    float time() const { return time_; }  // seconds into the current cycle

    // The render system's animate phase.
    void simulate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<ParticleSystem>& t);

private:
    void emitOne();
    void emitBurstsIn(float from, float to);

    bool playing_ = false;
    bool prewarmDue_ = false;
    bool stoppedByCall_ = false;
    float time_ = 0;
    double pending_ = 0;  // fractional emission carried between frames
    std::vector<Particle> particles_;
    RandomGenerator random_;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::ParticleShape, "Cone", "Sphere", "Box");
