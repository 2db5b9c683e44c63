#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/display/color.h"
#include "engine/display/geometry.h"

namespace engine {

// An emitter description with the keys of the common particle designer format. Times are in
// seconds, angles in degrees, sizes in pixels, colours 0..1. Each variance widens its value
// by a uniform amount in -variance..+variance.
struct ParticleParams {
    int maxParticles = 50;
    float duration = -1;  // seconds of emission; -1 = forever
    int emitterType = 0;  // 0 gravity, 1 radial
    float particleLifespan = 1, particleLifespanVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 100, speedVariance = 0;
    float sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    float gravityx = 0, gravityy = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float maxRadius = 100, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    float startParticleSize = 32, startParticleSizeVariance = 0;
    float finishParticleSize = 32, finishParticleSizeVariance = 0;  // -1: keep the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    Color startColor = Color::white(), startColorVariance = Color::transparent();
    Color finishColor = Color::white(), finishColorVariance = Color::transparent();
    int blendFuncSource = 770, blendFuncDestination = 771;  // GL blend factors
    std::string textureFileName;
    // Multiplies the y of directions, gravity and radial motion: -1 (the format's usual
    // value) makes the file's y axis point up as the designer tools draw it, 1 keeps the
    // screen's downward y.
    float yCoordFlipped = -1;

    // Keys that are missing keep the defaults above; unknown keys are ignored.
    static ParticleParams fromJson(const nlohmann::json& description);
    // Destination factor GL_ONE (1) adds the particles' light to what is under them.
    bool additive() const { return blendFuncDestination == 1; }
};

struct Particle {
    Point position;  // relative to the emitter's origin
    Point velocity;  // pixels per second (gravity mode)
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, radiusDelta = 0;  // radial mode
    float size = 0, sizeDelta = 0;
    float rotation = 0, rotationDelta = 0;
    Color color, colorDelta;
    float timeToLive = 0;  // seconds
};

// The simulation of one emitter, apart from drawing. Deterministic for a seed: the random
// numbers come from a std::mt19937, whose sequence the standard fixes.
class ParticleSystem {
public:
    explicit ParticleSystem(ParticleParams params, std::uint32_t seed = 1);

    // Called once a frame by the emitter with the frame's time step.
    void update(double dtMs);
    // Stops the emission; living particles play out.
    void stop() { emitting_ = false; }

    const ParticleParams& params() const { return params_; }
    const std::vector<Particle>& particles() const { return particles_; }
    bool emitting() const { return emitting_; }
    // No more emission and every particle dead.
    bool finished() const { return !emitting_ && particles_.empty(); }
    // Particles born since the start.
    int emittedCount() const { return emitted_; }

private:
    float random11();  // uniform in -1..1
    void emit();
    void age(Particle& p, float dt) const;

    ParticleParams params_;
    std::mt19937 random_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;  // seconds of emission so far
    float emitCounter_ = 0;
    int emitted_ = 0;
    bool emitting_ = true;
};

}  // namespace engine
