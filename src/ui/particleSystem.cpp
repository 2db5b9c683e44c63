/*
 * Plays a sparkle burst at a point on the stage, one emitter at a time. ShowParticle() removes the
 * last burst, then adds an emitter built from fixed parameters to the stage's effects layer. That
 * layer can drop the emitter at its own time, so a plain pointer is kept together with a weak
 * token, and the pointer is used only while the token has not expired.
 */
#include "ui/particleSystem.h"

#include "engine/app.h"
#include "engine/particles/particle_emitter.h"
#include "ui/assetPaths.h"

namespace hangman {

ParticleSystem::ParticleSystem(engine::App& app) : app_(app) {}

// A burst still playing is left to the effects layer; nothing is removed here.
ParticleSystem::~ParticleSystem() = default;

const nlohmann::json& ParticleSystem::sparkleParameters() {
    // Built once, at the first call; later calls return the same object.
    static const nlohmann::json params = {
        {"maxParticles", 30},
        {"duration", 0.5},
        {"emitterType", 0},
        {"particleLifespan", 0.3},
        {"particleLifespanVariance", 5},
        {"angle", -357},
        {"angleVariance", -190},
        {"speed", 200},
        {"speedVariance", 50},
        {"sourcePositionVariancex", 7},
        {"sourcePositionVariancey", 7},
        {"yCoordFlipped", -1},
        {"gravityx", 0.7},
        {"gravityy", -1.43},
        {"radialAcceleration", 0},
        {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0},
        {"tangentialAccelVariance", 0},
        {"maxRadius", 586.11},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"minRadiusVariance", 0},
        {"rotatePerSecond", 111.32},
        {"rotatePerSecondVariance", 0},
        {"startParticleSize", 49},
        {"startParticleSizeVariance", 60},
        {"finishParticleSize", 31},
        {"finishParticleSizeVariance", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 0},
        {"rotationEnd", 1},
        {"rotationEndVariance", 0},
        {"startColorRed", 0.3921995},
        {"startColorGreen", 0.471729},
        {"startColorBlue", 0.6467271},
        {"startColorAlpha", 0.76},
        {"startColorVarianceRed", 0.42},
        {"startColorVarianceGreen", 0.75},
        {"startColorVarianceBlue", 0.88},
        {"startColorVarianceAlpha", 0.08},
        {"finishColorRed", 0.8273327},
        {"finishColorGreen", 0.8688255},
        {"finishColorBlue", 0.4937151},
        {"finishColorAlpha", 0.57},
        {"finishColorVarianceRed", 0.45},
        {"finishColorVarianceGreen", 0.51},
        {"finishColorVarianceBlue", 0.26},
        {"finishColorVarianceAlpha", 0.46},
        {"blendFuncSource", 1},
        {"blendFuncDestination", 1},
        {"textureFileName", asset::graphic("particule/sparkle.png")},
    };
    return params;
}

void ParticleSystem::DestroyParticle() {
    // The token is tested before the pointer is used, since the emitter may already be destroyed
    // and emitter_ would then dangle. Clearing both afterwards makes a second call do nothing.
    if (emitter_ && !alive_.expired()) emitter_->removeSelf();
    emitter_ = nullptr;
    alive_.reset();
}

bool ParticleSystem::active() const {
    return emitter_ != nullptr && !alive_.expired();
}

void ParticleSystem::ShowParticle(float x, float y) {
    DestroyParticle();
    // Just the exact pair (0, 0) means the centre, so a burst cannot be placed at that point; (0,
    // 5) stays as given.
    if (x == 0 && y == 0) {
        x = 320;
        y = 480;
    }
    // In the stage's effects: above the screen, and gone with it when it is left.
    auto& emitter = app_.stage().effects().add<engine::ParticleEmitter>(
        engine::ParticleParams::fromJson(sparkleParameters()),
        static_cast<std::uint32_t>(app_.frame() + 1));
    emitter.setPosition(x, y);
    emitter.setName("sparkle");
    engine::driveEmitter(app_, emitter);
    // Pointer and token must come from the same emitter, or active() and DestroyParticle() would
    // judge the wrong one.
    emitter_ = &emitter;
    alive_ = emitter.alive();
}

}  // namespace hangman
