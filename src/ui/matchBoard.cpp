/*
 * Builds the pieces of the match screen: the letter keys, their badges, the cards of the word row
 * and the sentence spoken for that row. Keys and badges are both placed by walking
 * keyboardLayout(), so index i means the same key in both arrays and in press. The frame names
 * given to frameStrip() are the ones setFrame() asks for later, so they must change together. The
 * view owns what is added to it; callers get plain pointers.
 */
#include "ui/matchBoard.h"

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "rules/functions.h"
#include "ui/assetPaths.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {
constexpr int kKeyFrameWidth = 63;  // one frame of the key sheet
constexpr int kKeyFrameHeight = 82;
constexpr int kMarkSize = 24;  // one badge of keyMarks.png
// The badge's centre from the key's: over the face's top right corner, off the letter.
constexpr float kMarkDx = 22, kMarkDy = -31;
}  // namespace

std::shared_ptr<const engine::ImageSheet> frameStrip(engine::Resources& res,
                                                     const std::string& path, int w, int h,
                                                     std::vector<std::string> names) {
    std::vector<engine::SheetFrame> frames;
    // Frame i starts at i * w, so with keys 63 wide the third begins at x = 126.
    for (std::size_t i = 0; i < names.size(); ++i)
        frames.push_back({names[i], static_cast<int>(i) * w, 0, w, h});
    return engine::ImageSheet::named(res, path, std::move(frames));
}

const char* keyLookName(KeyLook look) {
    switch (look) {
        case KeyLook::Aceso:
            return "aceso";
        case KeyLook::Apagado:
            return "apagado";
        default:
            return "nulo";
    }
}

std::array<KeyCap, kKeyCount> buildKeyboard(engine::Group& view, engine::Resources& res,
                                            engine::Color ink, std::function<void(int)> press) {
    auto looks = frameStrip(res, asset::hi("gamePlay/32.png"), kKeyFrameWidth, kKeyFrameHeight,
                            {"nulo", "aceso", "apagado"});
    const auto& places = keyboardLayout();
    std::array<KeyCap, kKeyCount> keys;
    for (int i = 0; i < kKeyCount; ++i) {
        const auto& p = places[static_cast<std::size_t>(i)];
        KeyCap& k = keys[static_cast<std::size_t>(i)];
        k.face = &view.add<engine::Sprite>(
            looks, std::vector<engine::SpriteSequence>{{"all", {1, 2, 3}, 0, 0}});
        k.face->setPosition(p.x, p.y);
        k.face->setFrame("nulo");
        // The layout's letter must be lower case, a to z: 'c' - 'a' + 'A' gives 'C'.
        const std::string letter(1, static_cast<char>(p.letter - 'a' + 'A'));
        k.label = &view.add<engine::Text>(res, letter,
                                          engine::TextStyle{kGameFont, 0.9f * kKeyCellWidth});
        k.label->setColor(ink);
        k.label->setPosition(p.x, p.y - 4);  // on the face, above the key's lip
        // Only the cell takes touches: the 63 x 82 frame reaches into the gaps between
        // the keys, and a tap there must play nothing.
        constexpr float kInsetX = (kKeyFrameWidth - kKeyCellWidth) / 2;
        constexpr float kInsetY = (kKeyFrameHeight - kKeyCellHeight) / 2;
        k.face->setHitBox(
            engine::Bounds{kInsetX, kInsetY, kKeyFrameWidth - kInsetX, kKeyFrameHeight - kInsetY});
        engine::Sprite* face = k.face;
        // The captures are copies, because the loop variables and the parameter are gone when a
        // touch arrives. The hit test is made again at the release point, so a finger that slid
        // off the key plays nothing. The handler returns true for every phase, also when press is
        // not called.
        face->setTouchHandler([face, i, press](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && face->hitTest({e.x, e.y})) press(i);
            return true;
        });
    }
    return keys;
}

std::array<engine::Sprite*, kKeyCount> addKeyMarks(engine::Group& view, engine::Resources& res) {
    auto looks = frameStrip(res, asset::hi("gamePlay/keyMarks.png"), kMarkSize, kMarkSize,
                            {"certa", "errada"});
    const auto& places = keyboardLayout();
    std::array<engine::Sprite*, kKeyCount> marks{};
    for (int i = 0; i < kKeyCount; ++i) {
        const auto& p = places[static_cast<std::size_t>(i)];
        auto* mark = &view.add<engine::Sprite>(
            looks, std::vector<engine::SpriteSequence>{{"all", {1, 2}, 0, 0}});
        // A key at (100, 200) gets its badge centred on (122, 169).
        mark->setPosition(p.x + kMarkDx, p.y + kMarkDy);
        mark->setVisible(false);
        marks[static_cast<std::size_t>(i)] = mark;
    }
    return marks;
}

void showKeyMark(engine::Sprite& mark, KeyLook look) {
    mark.setVisible(look != KeyLook::Nulo);
    // A badge being hidden keeps its old frame, since the next showing sets it again.
    if (look != KeyLook::Nulo) mark.setFrame(look == KeyLook::Aceso ? "certa" : "errada");
}

std::string spokenSlots(const std::vector<std::string>& display, const std::vector<bool>& revealed,
                        const SlotWords& words) {
    int letters = 0;
    std::string list;
    for (std::size_t i = 0; i < display.size(); ++i) {
        const std::string& c = display[i];
        std::string said;
        // Spaces and hyphens are spoken whether revealed or not, and are left out of the letter
        // count.
        if (c == " ") {
            said = words.space;
        } else if (c == "-") {
            said = words.hyphen;
        } else {
            ++letters;
            // A letter not yet revealed is said as blank, so the reader does not give it away. An
            // index past the end of revealed counts as not revealed, which also keeps the read in
            // range.
            said = i < revealed.size() && revealed[i] ? c : words.blank;
        }
        if (!list.empty()) list += ", ";
        list += said;
    }
    // The singular text is used as it stands, with no number put in; 0 takes the plural. With
    // English words, the row "A", " ", "B" with just A revealed gives "2 letters: A, space,
    // blank".
    const std::string count =
        letters == 1 ? words.letter : Replace(words.letters, "<@N>", std::to_string(letters));
    return count + ": " + list;
}

SlotCard addSlotCard(engine::Group& view, engine::Resources& res,
                     const std::shared_ptr<const engine::ImageSheet>& looks, engine::Color ink) {
    SlotCard s;
    s.group = &view.add<engine::Group>();
    // Group and letter are hidden separately: showing the group brings up the empty card, and the
    // letter needs its own setVisible. Both parts are placed within the group, so moving it moves
    // the slot.
    s.group->setVisible(false);
    s.card = &s.group->add<engine::Sprite>(
        looks, std::vector<engine::SpriteSequence>{{"all", {1, 2, 3}, 0, 0}});
    // The sheet passed in must have a frame of this name.
    s.card->setFrame("trace");
    s.letter = &s.group->add<engine::Text>(res, "", engine::TextStyle{kGameFont, 54});
    s.letter->setColor(ink);
    s.letter->setPosition(0, -3);
    s.letter->setVisible(false);
    return s;
}

}  // namespace hangman
