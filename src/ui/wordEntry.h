#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/display/color.h"
#include "engine/input/events.h"
#include "rules/letterTable.h"
#include "ui/matchBoard.h"

namespace engine {
class DisplayObject;
class FocusOrder;
class Subscriptions;
class Group;
class Input;
class Resources;
class RoundedRect;
class Text;
}  // namespace engine

namespace hangman {

class AudioManager;

// A field over the match's keyboard for the screens where the player types a word: the 26
// keys where the match has them, and above them a row of hyphen, space, erase and OK. A
// physical keyboard types too (letters, accented letters of a national layout, space,
// hyphen, Backspace, Enter).
class WordEntry {
public:
    struct Options {
        float fieldY = 230;
        bool hidden = false;         // letters shown as dots (player one's secret word)
        std::size_t maxLength = 20;  // characters; one more is refused with `tooLong`
        std::string placeholder;     // shown in grey while the field is empty
        std::string okCaption = "OK";
        std::string tooLong;  // the note when the field is full
        // Told every note as it shows (the screen's announce), for a screen reader.
        std::function<void(const std::string&)> speak;
    };

    // The names a screen reader gives the row above the letter keys.
    struct KeyNames {
        std::string hyphen, space, erase;
    };

    // onEnter gets the field's text when OK or Enter is pressed.
    WordEntry(engine::Group& view, engine::Resources& res, AudioManager& audio,
              const SpecialKeys& keys, Options options,
              std::function<void(const std::string&)> onEnter);

    // For the screen's key listener; true when the key was the field's.
    bool onKey(const engine::KeyEvent& e);

    void type(const std::string& character);
    void erase();
    void enter();
    void clear();
    void setText(const std::string& text);
    const std::string& text() const { return text_; }

    // The line under the field, on a dark pill: a refusal in red, anything else in cream.
    void setNote(const std::string& note, bool refusal);

    // For the screen's focus order: the field (a press enters it), and the keys on screen,
    // the row above the letters first, so a gamepad can type.
    void addField(engine::FocusOrder& order, std::string label);
    void addKeys(engine::FocusOrder& order, const KeyNames& names);
    const engine::DisplayObject& field() const;

private:
    void show();
    void fit();
    engine::DisplayObject& addWideKey(engine::Group& view, engine::Resources& res, float x, float w,
                                      const std::string& label, const std::string& font, float size,
                                      std::function<void()> press);

    AudioManager& audio_;
    const SpecialKeys& keys_;
    Options options_;
    std::function<void(const std::string&)> onEnter_;
    std::string text_;
    engine::Text* field_ = nullptr;
    engine::RoundedRect* fieldBox_ = nullptr;
    engine::RoundedRect* noteBox_ = nullptr;
    engine::Text* note_ = nullptr;
    engine::Text* noteShadow_ = nullptr;
    std::array<KeyCap, kKeyCount> keyCaps_{};
    std::array<engine::DisplayObject*, 4> wideKeys_{};  // hyphen, space, erase, OK
};

// The keys of a typing screen: back acts on release, Left and Right turn a page (-1, +1)
// when `turn` is given, the rest goes to the field; for as long as the screen's
// subscriptions last. While `fieldHasKeys` (when given) answers false, the arrows, Enter
// and Space are left to the focus ring; letters and Backspace always type.
void listenTyping(engine::Subscriptions& subscriptions, WordEntry& entry,
                  std::function<void()> back, std::function<void(int)> turn = {},
                  std::function<bool()> fieldHasKeys = {});

// A cream box with a dark brown edge, the look of the fields and the list rows.
engine::RoundedRect& creamBox(engine::Group& group, float x, float y, float w, float h);

}  // namespace hangman
