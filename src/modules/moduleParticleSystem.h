#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class App;
class DisplayObject;
}  // namespace engine

namespace hangman {

// The sparkle that marks a reward or a choice. One emitter exists at a time, in the stage's
// global layer, so it plays out across scene changes until the next burst replaces it.
class ParticleSystem {
public:
    explicit ParticleSystem(engine::App& app);
    ~ParticleSystem();

    // At (x, y), or at the screen centre when both are 0.
    void ShowParticle(float x, float y);
    void DestroyParticle();
    bool active() const;

    static const nlohmann::json& sparkleParameters();

private:
    engine::App& app_;
    engine::DisplayObject* emitter_ = nullptr;
};

}  // namespace hangman
