/*
 * Simulates particles from JSON parameters. Each update ages the living particles, drops the dead
 * ones and then emits new ones at a steady rate until the duration has passed. emit picks random
 * start and end values and stores the change per second, which age then applies. Emitter type 1
 * moves particles by angle and radius, other types by velocity and acceleration. All randomness
 * comes from one seeded generator, so adding, removing or reordering random11 calls changes every
 * effect that follows from a given seed.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// A missing key or a value of another type leaves out untouched, so the default stands.
void read(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = it->get<float>();
}

// Accepts fractions and rounds to the nearest whole number: 1.6 becomes 2.
void read(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = static_cast<int>(std::lround(it->get<double>()));
}

// The prefix startColor reads startColorRed, startColorGreen, startColorBlue and startColorAlpha.
void readColor(const nlohmann::json& j, const std::string& prefix, Color& out) {
    read(j, (prefix + "Red").c_str(), out.r);
    read(j, (prefix + "Green").c_str(), out.g);
    read(j, (prefix + "Blue").c_str(), out.b);
    read(j, (prefix + "Alpha").c_str(), out.a);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ParticleParams ParticleParams::fromJson(const nlohmann::json& j) {
    ParticleParams p;
    // Anything but an object yields the plain defaults.
    if (!j.is_object()) return p;
    read(j, "maxParticles", p.maxParticles);
    read(j, "duration", p.duration);
    read(j, "emitterType", p.emitterType);
    read(j, "particleLifespan", p.particleLifespan);
    read(j, "particleLifespanVariance", p.particleLifespanVariance);
    read(j, "angle", p.angle);
    read(j, "angleVariance", p.angleVariance);
    read(j, "speed", p.speed);
    read(j, "speedVariance", p.speedVariance);
    read(j, "sourcePositionVariancex", p.sourcePositionVariancex);
    read(j, "sourcePositionVariancey", p.sourcePositionVariancey);
    read(j, "gravityx", p.gravityx);
    read(j, "gravityy", p.gravityy);
    read(j, "radialAcceleration", p.radialAcceleration);
    read(j, "radialAccelVariance", p.radialAccelVariance);
    read(j, "tangentialAcceleration", p.tangentialAcceleration);
    read(j, "tangentialAccelVariance", p.tangentialAccelVariance);
    read(j, "maxRadius", p.maxRadius);
    read(j, "maxRadiusVariance", p.maxRadiusVariance);
    read(j, "minRadius", p.minRadius);
    read(j, "minRadiusVariance", p.minRadiusVariance);
    read(j, "rotatePerSecond", p.rotatePerSecond);
    read(j, "rotatePerSecondVariance", p.rotatePerSecondVariance);
    read(j, "startParticleSize", p.startParticleSize);
    read(j, "startParticleSizeVariance", p.startParticleSizeVariance);
    read(j, "finishParticleSize", p.finishParticleSize);
    read(j, "finishParticleSizeVariance", p.finishParticleSizeVariance);
    read(j, "rotationStart", p.rotationStart);
    read(j, "rotationStartVariance", p.rotationStartVariance);
    read(j, "rotationEnd", p.rotationEnd);
    read(j, "rotationEndVariance", p.rotationEndVariance);
    readColor(j, "startColor", p.startColor);
    readColor(j, "startColorVariance", p.startColorVariance);
    readColor(j, "finishColor", p.finishColor);
    readColor(j, "finishColorVariance", p.finishColorVariance);
    read(j, "blendFuncSource", p.blendFuncSource);
    read(j, "blendFuncDestination", p.blendFuncDestination);
    read(j, "yCoordFlipped", p.yCoordFlipped);
    if (auto it = j.find("textureFileName"); it != j.end() && it->is_string()) {
        p.textureFileName = it->get<std::string>();
    }
    return p;
}

ParticleSystem::ParticleSystem(ParticleParams params, std::uint32_t seed)
    : params_(std::move(params)), random_(seed) {
    // A negative count would turn into a huge size in the cast for reserve.
    params_.maxParticles = std::max(0, params_.maxParticles);
    particles_.reserve(static_cast<std::size_t>(params_.maxParticles));
    // A burst starts on the first update instead of one emission interval later.
    if (params_.particleLifespan > 0) {
        // This is the interval that update computes: a lifespan of 2 seconds and 100 particles
        // give 0.02 seconds, so the first particle is due at once.
        emitCounter_ = params_.particleLifespan / std::max(1, params_.maxParticles);
    }
}

float ParticleSystem::random11() {
    // Computed from the raw output: the standard distributions may differ between libraries.
    const double unit = static_cast<double>(random_() - std::mt19937::min()) /
                        static_cast<double>(std::mt19937::max() - std::mt19937::min());
    // Maps the unit range to -1 through 1, both ends included, so a variance of 5 moves a value by
    // at most 5 either way.
    return static_cast<float>(unit * 2 - 1);
}

void ParticleSystem::emit() {
    const ParticleParams& q = params_;
    Particle p;
    // A large variance can push the life below zero. Such a particle is stored with a life of 0
    // and goes in the next update.
    p.timeToLive = std::max(0.0f, q.particleLifespan + q.particleLifespanVariance * random11());
    p.position = {q.sourcePositionVariancex * random11(), q.sourcePositionVariancey * random11()};

    const float angle = (q.angle + q.angleVariance * random11()) * kRadiansPerDegree;
    const float speed = q.speed + q.speedVariance * random11();
    // The flip factor scales only y. An angle of 90 degrees at speed 100 gives a velocity of about
    // (0, 100) with factor 1 and (0, -100) with factor -1.
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed * q.yCoordFlipped};
    p.radialAccel = q.radialAcceleration + q.radialAccelVariance * random11();
    p.tangentialAccel = q.tangentialAcceleration + q.tangentialAccelVariance * random11();

    // Held in radians, whereas degreesPerSecond stays in degrees until age converts it.
    p.angle = angle;
    p.radius = q.maxRadius + q.maxRadiusVariance * random11();
    const float endRadius = q.minRadius + q.minRadiusVariance * random11();
    p.degreesPerSecond = q.rotatePerSecond + q.rotatePerSecondVariance * random11();

    p.size = std::max(0.0f, q.startParticleSize + q.startParticleSizeVariance * random11());
    float endSize = p.size;
    // A negative finish size means the particle keeps its start size, as endSize then equals size
    // and the delta is 0.
    if (q.finishParticleSize >= 0) {
        endSize = std::max(0.0f, q.finishParticleSize + q.finishParticleSizeVariance * random11());
    }
    p.rotation = q.rotationStart + q.rotationStartVariance * random11();
    const float endRotation = q.rotationEnd + q.rotationEndVariance * random11();

    // Each channel draws its own random number. Start and end are clamped before the deltas are
    // taken, so the fade runs between two valid colours.
    auto vary = [&](const Color& base, const Color& variance) {
        return Color{
            clamp01(base.r + variance.r * random11()), clamp01(base.g + variance.g * random11()),
            clamp01(base.b + variance.b * random11()), clamp01(base.a + variance.a * random11())};
    };
    p.color = vary(q.startColor, q.startColorVariance);
    const Color end = vary(q.finishColor, q.finishColorVariance);

    // The deltas spread each change over the particle's life; a particle born dead has none.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.radiusDelta = (endRadius - p.radius) / life;
    // Shrinking from 20 to 5 over 3 seconds gives a delta of -5 per second.
    p.sizeDelta = (endSize - p.size) / life;
    p.rotationDelta = (endRotation - p.rotation) / life;
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};
    // Replaces the random source position set above. The minus signs put the particle opposite its
    // angle: angle 0 and radius 50 start it at (-50, 0).
    if (q.emitterType == 1) {
        p.position = {-std::cos(p.angle) * p.radius,
                      -std::sin(p.angle) * p.radius * q.yCoordFlipped};
    }
    particles_.push_back(p);
    ++emitted_;
}

// Moves one particle on by dt seconds. update has already lowered its timeToLive and calls this
// only if some is left.
void ParticleSystem::age(Particle& p, float dt) const {
    const ParticleParams& q = params_;
    if (q.emitterType == 1) {
        p.angle += p.degreesPerSecond * kRadiansPerDegree * dt;
        p.radius += p.radiusDelta * dt;
        p.position = {-std::cos(p.angle) * p.radius,
                      -std::sin(p.angle) * p.radius * q.yCoordFlipped};
    } else {
        Point radial;
        const float length = std::hypot(p.position.x, p.position.y);
        // A particle exactly on the emitter has no outward direction, and dividing by a length of
        // 0 would spread NaN into its velocity.
        if (length > 0) radial = {p.position.x / length, p.position.y / length};
        // The radial direction turned by a quarter: (1, 0) becomes (0, 1).
        const Point tangential{-radial.y, radial.x};
        p.velocity.x +=
            (radial.x * p.radialAccel + tangential.x * p.tangentialAccel + q.gravityx) * dt;
        p.velocity.y += (radial.y * p.radialAccel + tangential.y * p.tangentialAccel +
                         q.gravityy * q.yCoordFlipped) *
                        dt;
        // The position uses the velocity just updated, so acceleration already shows in this step.
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
    }
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    p.color = {clamp01(p.color.r + p.colorDelta.r * dt), clamp01(p.color.g + p.colorDelta.g * dt),
               clamp01(p.color.b + p.colorDelta.b * dt), clamp01(p.color.a + p.colorDelta.a * dt)};
}

void ParticleSystem::update(double dtMs) {
    // The parameters count in seconds. A negative step is treated as 0, so time cannot run
    // backwards.
    const float dt = static_cast<float>(std::max(0.0, dtMs) / 1000.0);
    // Ageing comes before emission, so new particles stay at their start values until the next
    // update.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) age(p, dt);
    }
    // Done before emission, so the freed places can be filled in the same update.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });

    // Once emission has ended, the particles still alive go on ageing above until they are gone.
    if (!emitting_) return;
    const auto room = [&] { return static_cast<int>(particles_.size()) < params_.maxParticles; };
    if (params_.particleLifespan <= 0) {
        // No steady rate exists: the whole allowance comes out at once.
        while (room()) emit();
    } else {
        // The lower bound of 1 avoids a division by zero when no particles are allowed.
        const float interval = params_.particleLifespan / std::max(1, params_.maxParticles);
        // Time is not saved up while the system is full, or a backlog would burst out as soon as
        // places came free.
        if (room()) emitCounter_ += dt;
        // What remains carries over: with an interval of 0.02, a counter at 0.05 emits two
        // particles and keeps about 0.01.
        while (room() && emitCounter_ >= interval) {
            emit();
            emitCounter_ -= interval;
        }
    }
    elapsed_ += dt;
    // A negative duration emits until stopped. As the check follows the emission, a duration of 0
    // still gets one round.
    if (params_.duration >= 0 && elapsed_ >= params_.duration) emitting_ = false;
}

}  // namespace engine
