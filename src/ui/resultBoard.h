#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/color.h"
#include "ui/parallax.h"

namespace engine {
class App;
class Subscriptions;
class Group;
class Image;
struct KeyEvent;
}  // namespace engine

namespace hangman {

class Game;
struct GameData;

// The wooden board the match result, the level-up and the category-cleared screens share:
// meadow, drifting clouds, the plate, the turning glow, the character's face and the
// continue button, which waits hidden until the screen shows it.
struct ResultBoard {
    std::unique_ptr<Parallax> clouds;
    engine::Image* glow = nullptr;
    engine::Image* face = nullptr;
    engine::Image* button = nullptr;
    engine::App* app = nullptr;  // its reduced motion holds the clouds and the glow

    // The glow is left out when `glowTint` is null.
    static ResultBoard build(Game& game, engine::Group& view, float cloudsY,
                             const std::string& face, const engine::Color* glowTint);
    // One line of text on the plate, white over a black copy, shrunk to fit the planks.
    static void addLine(Game& game, engine::Group& view, const std::string& text, float y,
                        float size);
    // One frame of the clouds and the glow; none with reduced motion.
    void step();
    // Brings the continue button in front of the lines; a touch on it continues at once.
    void armButton(std::function<void()> onContinue);
    // Steps the board every frame and lets the back key continue too, for as long as the
    // screen's subscriptions last.
    void listen(engine::Subscriptions& subscriptions, std::function<void()> onContinue);
    // Frees the screen.
    void close(Game& game, engine::Group& view);
};

// Whether every word of the category being played is solved.
bool chosenCategoryComplete(Game& game);

}  // namespace hangman
