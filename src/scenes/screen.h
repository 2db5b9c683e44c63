#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/scene.h"

namespace engine {
class App;
class Resources;
}  // namespace engine

namespace hangman {

class Game;

// What every screen of the game starts from: the game and the app, its pictures, its own
// section of the translation table, its analytics clicks and the standard way out.
class Screen : public engine::Scene {
public:
    // `section` names the translation section and the analytics category, as a rule the
    // scene's own id.
    Screen(Game& game, const char* section);

protected:
    // The fade most screens leave with.
    static constexpr double kFadeMs = 400;

    engine::Resources& res();
    std::string text(const std::string& key) const;
    void click(const std::string& label);
    // Goes to `scene` with a fade of kFadeMs, once: false (and nothing happens) when the
    // screen is already on its way out.
    bool leave(const std::string& scene, nlohmann::json params = nlohmann::json::object());

    Game& game_;
    engine::App& app_;
    bool leaving_ = false;

private:
    const char* section_;
};

}  // namespace hangman
