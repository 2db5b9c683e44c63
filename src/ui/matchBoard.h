#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/color.h"
#include "rules/matchRules.h"

namespace engine {
class Group;
class ImageSheet;
class Resources;
class Sprite;
class Text;
}  // namespace engine

namespace hangman {

// A strip of equal frames side by side, named left to right.
std::shared_ptr<const engine::ImageSheet> frameStrip(engine::Resources& res,
                                                     const std::string& path, int w, int h,
                                                     std::vector<std::string> names);

// The key sheet's frame for a key's look.
const char* keyLookName(KeyLook look);

struct KeyCap {
    engine::Sprite* face = nullptr;
    engine::Text* label = nullptr;
};

// The letter keys where keyboardLayout() puts them, unlit; a release on a key's face calls
// press with the key's index.
std::array<KeyCap, kKeyCount> buildKeyboard(engine::Group& view, engine::Resources& res,
                                            engine::Color ink, std::function<void(int)> press);

struct SlotCard {
    engine::Group* group = nullptr;
    engine::Sprite* card = nullptr;
    engine::Text* letter = nullptr;
};

// The badges of the key marks option, one a key over its face and label, hidden: a tick
// shows on a key whose letter is in the word, a cross on a wrong one (showKeyMark).
std::array<engine::Sprite*, kKeyCount> addKeyMarks(engine::Group& view, engine::Resources& res);
void showKeyMark(engine::Sprite& mark, KeyLook look);

// What a screen reader hears of the word row: "5 letters: blank, A, blank, blank, E".
struct SlotWords {
    std::string letters;  // "<@N> letters"
    std::string letter;   // one letter
    std::string blank;
    std::string space;
    std::string hyphen;
};
std::string spokenSlots(const std::vector<std::string>& display, const std::vector<bool>& revealed,
                        const SlotWords& words);

// One hidden slot of the word row, an empty card with its letter hidden.
SlotCard addSlotCard(engine::Group& view, engine::Resources& res,
                     const std::shared_ptr<const engine::ImageSheet>& looks, engine::Color ink);

}  // namespace hangman
