#pragma once

#include <memory>
#include <nlohmann/json.hpp>

namespace engine {
class App;
class DisplayObject;
}  // namespace engine

namespace hangman {

// The sparkle that marks a reward or a choice. One emitter exists at a time, in the stage's
// effects layer: it plays out over its screen and goes when that screen is left (a burst
// falling over the next screen looks like a fault), or when the next burst replaces it.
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
    engine::DisplayObject* emitter_ = nullptr;  // valid while alive_ has not expired
    std::weak_ptr<void> alive_;
};

}  // namespace hangman
