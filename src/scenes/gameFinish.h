#pragma once

#include <memory>
#include <string>

#include "engine/display/color.h"
#include "modules/moduleParallax.h"

namespace engine {
class Group;
class Image;
struct KeyEvent;
}  // namespace engine

namespace hangman {

class Game;

// The wooden board the match result, the level-up and the category-cleared screens share:
// meadow, drifting clouds, the plate, the turning glow, the character's face and the
// continue button, which waits hidden until the screen shows it.
struct ResultBoard {
    std::unique_ptr<Parallax> clouds;
    engine::Image* glow = nullptr;
    engine::Image* face = nullptr;
    engine::Image* button = nullptr;

    // The glow is left out when `glowTint` is null.
    static ResultBoard build(Game& game, engine::Group& view, float cloudsY, const std::string& face,
                             const engine::Color* glowTint);
    // One line of text on the plate, white over a black copy, shrunk to fit the planks.
    static void addLine(Game& game, engine::Group& view, const std::string& text, float y,
                        float size);
    // One frame of the clouds and the glow.
    void step();
};

// The back key's press and release both belong to the result screens; true on the release.
bool backReleased(const engine::KeyEvent& event, bool& consumed);

}  // namespace hangman
