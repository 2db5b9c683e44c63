/*
 * Lets a player enter a word by the drawn keyboard, a hardware keyboard or the focus order.
 * Letters, space and hyphen from these sources end up in type, which filters them, adds to text_
 * and has show redraw the field. The field's own string may be a placeholder or dots, so the word
 * is read from text_ and not from the screen. Notes appear on a pill under the field, and the next
 * accepted character or erasure clears them.
 */
#include "ui/wordEntry.h"

#include <algorithm>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/scene/focus.h"
#include "engine/scene/subscriptions.h"
#include "engine/text/utf8.h"
#include "rules/contentCheck.h"
#include "services/audioManager.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

const engine::Color kInk = engine::Color::rgb255(58, 36, 22);  // the keys' letters
const engine::Color kKeyCream = engine::Color::rgb255(255, 248, 225);
const engine::Color kKeyLip = engine::Color::rgb255(214, 180, 130);
const engine::Color kGrey = engine::Color::rgb255(150, 130, 110);
const engine::Color kNoteCream = engine::Color::rgb255(255, 255, 200);
const engine::Color kNoteRed = engine::Color::rgb255(255, 150, 110);
// The note stands on a dark pill of its own, readable on the wood and on the meadow.
const engine::Color kNoteBack = engine::Color::rgb255(58, 36, 22);
constexpr float kNoteBackAlpha = 0.85f;
constexpr float kNoteSize = 28, kNoteH = 34, kNotePadX = 16, kNoteDy = 22;

constexpr float kExtraRowY = 662;  // above the keyboard, whose first row starts at 712
constexpr float kKeyH = 70;
constexpr float kFieldW = 520, kFieldH = 76;
constexpr float kFieldTextSize = 48;
constexpr const char* kDot = "\xE2\x80\xA2";  // a bullet for each hidden letter

}  // namespace

engine::RoundedRect& creamBox(engine::Group& group, float x, float y, float w, float h) {
    auto& box = group.add<engine::RoundedRect>(w, h, 12);
    box.setFillColor(kKeyCream);
    box.setStrokeColor(engine::Color::rgb255(76, 31, 0));
    box.setStrokeWidth(4);
    box.setPosition(x, y);
    return box;
}

// The order of the tests matters: back is taken first, then the keys that move or confirm are
// offered to the focus, and what is left goes to the entry. The entry is held by reference and
// must outlive the subscriptions.
void listenTyping(engine::Subscriptions& subscriptions, WordEntry& entry,
                  std::function<void()> back, std::function<void(int)> turn,
                  std::function<bool()> fieldHasKeys) {
    subscriptions.key([&entry, back = std::move(back), turn = std::move(turn),
                       fieldHasKeys = std::move(fieldHasKeys)](const engine::KeyEvent& e) {
        if (e.name == "back") {
            if (e.phase == engine::KeyPhase::Up) back();
            return true;
        }
        const bool moving =
            e.name == "left" || e.name == "right" || e.name == "enter" || e.name == "space";
        // While a button other than the field has the focus, these keys are passed on unhandled,
        // so enter and space can press that button instead of typing. Letters still reach the
        // entry.
        if (moving && fieldHasKeys && !fieldHasKeys()) return false;
        if (turn && (e.name == "left" || e.name == "right")) {
            // Turns on the press; the release is consumed without turning again.
            if (e.phase == engine::KeyPhase::Down) turn(e.name == "left" ? -1 : 1);
            return true;
        }
        return entry.onKey(e);
    });
}

// The key callbacks keep this object's address, so an entry must not be moved or destroyed while
// its keys can still be touched.
WordEntry::WordEntry(engine::Group& view, engine::Resources& res, AudioManager& audio,
                     const SpecialKeys& keys, Options options,
                     std::function<void(const std::string&)> onEnter)
    : audio_(audio), keys_(keys), options_(std::move(options)), onEnter_(std::move(onEnter)) {
    fieldBox_ = &creamBox(view, 320, options_.fieldY, kFieldW, kFieldH);
    field_ = &view.add<engine::Text>(res, "", engine::TextStyle{kGameFont, kFieldTextSize});
    field_->setPosition(320, options_.fieldY - 2);
    // The note is centred 38 + 22 = 60 below the field's centre. The pill, 34 high and 1 lower,
    // starts at 44, which leaves 6 between it and the field's edge at 38.
    const float noteY = options_.fieldY + kFieldH / 2 + kNoteDy;
    noteBox_ = &view.add<engine::RoundedRect>(kFieldW, kNoteH, kNoteH / 2);
    noteBox_->setFillColor(kNoteBack);
    noteBox_->setAlpha(kNoteBackAlpha);
    noteBox_->setPosition(320, noteY + 1);
    noteBox_->setVisible(false);
    const engine::TextStyle noteStyle{kGameFont, kNoteSize, engine::TextAlign::Center};
    noteShadow_ = &view.add<engine::Text>(res, "", noteStyle);
    noteShadow_->setColor(engine::Color::black());
    noteShadow_->setPosition(322, noteY + 2);
    note_ = &view.add<engine::Text>(res, "", noteStyle);
    note_->setPosition(320, noteY);

    keyCaps_ = hangman::buildKeyboard(view, res, kInk, [this](int i) {
        type(std::string(1, static_cast<char>(keyboardLayout()[static_cast<std::size_t>(i)].letter -
                                              'a' + 'A')));
    });
    // Row above the keys: hyphen, space bar, erase, OK.
    wideKeys_[0] = &addWideKey(view, res, 110, 62, "-", kGameFont, 50, [this] { type("-"); });
    wideKeys_[1] = &addWideKey(view, res, 270, 240, "", kGameFont, 40, [this] { type(" "); });
    wideKeys_[2] =
        &addWideKey(view, res, 450, 100, "\xE2\x8C\xAB", "", 40, [this] { erase(); });  // ⌫
    wideKeys_[3] =
        &addWideKey(view, res, 565, 110, options_.okCaption, kGameFont, 40, [this] { enter(); });
    show();
}

engine::DisplayObject& WordEntry::addWideKey(engine::Group& view, engine::Resources& res, float x,
                                             float w, const std::string& label,
                                             const std::string& font, float size,
                                             std::function<void()> press) {
    auto& g = view.add<engine::Group>();
    g.setPosition(x, kExtraRowY);
    // The lip spans -31 to 39 and the face -32 to 30, so 9 units of the lip show below the face as
    // the key's thickness.
    auto& lip = g.add<engine::RoundedRect>(w, kKeyH, 10);
    lip.setFillColor(kKeyLip);
    lip.setStrokeColor(kInk);
    lip.setStrokeWidth(3);
    lip.setY(4);
    auto& face = g.add<engine::RoundedRect>(w, kKeyH - 8, 10);
    face.setFillColor(kKeyCream);
    face.setStrokeColor(kInk);
    face.setStrokeWidth(3);
    face.setY(-1);
    auto& t = g.add<engine::Text>(res, label, engine::TextStyle{font, size});
    t.setColor(kInk);
    t.setPosition(0, -4);
    if (!label.empty()) fitText(t, face, {8, 4});
    // The key acts when the finger lifts inside it, so sliding off before lifting cancels the
    // press. Each phase is consumed either way.
    lip.setTouchHandler([press, &lip](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended && lip.hitTest({e.x, e.y})) press();
        return true;
    });
    return lip;
}

void WordEntry::addField(engine::FocusOrder& order, std::string label) {
    order.add(*fieldBox_, std::move(label), [this] { enter(); });
}

void WordEntry::addKeys(engine::FocusOrder& order, const KeyNames& names) {
    // Same order as wideKeys_, since the two are paired by index.
    const std::string labels[] = {names.hyphen, names.space, names.erase, options_.okCaption};
    for (std::size_t i = 0; i < wideKeys_.size(); ++i) order.add(*wideKeys_[i], labels[i]);
    const auto& layout = keyboardLayout();
    for (std::size_t i = 0; i < keyCaps_.size(); ++i)
        order.add(*keyCaps_[i].face,
                  std::string(1, static_cast<char>(layout[i].letter - 'a' + 'A')));
}

const engine::DisplayObject& WordEntry::field() const {
    return *fieldBox_;
}

// Returns true when the key belongs to the entry, even if it changes nothing.
bool WordEntry::onKey(const engine::KeyEvent& e) {
    if (e.phase == engine::KeyPhase::Text) {
        // Plain letters, space and hyphen also come by name; only accented letters here.
        if (e.text.size() == 1) return false;
        // An accented letter such as é takes two bytes and arrives here; a plain a is one byte and
        // is handled below by its name.
        type(e.text);
        return true;
    }
    const std::string& n = e.name;
    const bool ours = (n.size() == 1 && ((n[0] >= 'a' && n[0] <= 'z') || n[0] == '-')) ||
                      n == "space" || n == "backspace" || n == "enter";
    if (!ours) return false;
    // Releases are consumed too, so nothing else reacts to the end of a typed key.
    if (e.phase != engine::KeyPhase::Down) return true;
    if (n == "space")
        type(" ");
    else if (n == "backspace")
        erase();
    else if (n == "enter")
        enter();
    else
        type(n == "-" ? "-" : std::string(1, static_cast<char>(n[0] - 'a' + 'A')));
    return true;
}

void WordEntry::type(const std::string& character) {
    // Anything but exactly one character is dropped silently, as is a letter that no key stands
    // for.
    if (!engine::utf8::isValid(character) || engine::utf8::length(character) != 1) return;
    const bool gap = character == " " || character == "-";
    if (!gap && !(isWordLetter(character) && foldsToKey(character, keys_))) return;
    // Counted in characters, not bytes, so É counts once. This comes before the space rule: at the
    // limit even a second space gets the buzz and the note.
    if (engine::utf8::length(text_) >= options_.maxLength) {
        audio_.PlaySound("buzz");
        setNote(options_.tooLong, true);
        return;
    }
    // Drops a leading space and a second one in a row. One trailing space can remain, and enter
    // hands it on.
    if (character == " " && (text_.empty() || text_.back() == ' ')) return;  // one space apart
    audio_.PlaySound("key");
    text_ += engine::utf8::upper(character);
    setNote("", false);
    show();
}

void WordEntry::erase() {
    if (text_.empty()) return;
    audio_.PlaySound("key");
    const auto chars = engine::utf8::length(text_);
    // Cuts a whole character: CAFÉ has 4, keeps 3 and becomes CAF. Cutting a byte would leave half
    // of the É behind.
    text_ = engine::utf8::substr(text_, 0, chars - 1);
    setNote("", false);
    show();
}

void WordEntry::enter() {
    // The text goes out as it stands, possibly empty; judging it is up to the callback.
    onEnter_(text_);
}

void WordEntry::clear() {
    setText("");
}

void WordEntry::setText(const std::string& text) {
    // Taken as given, without the filter, capitals or length limit of type. A note on show stays.
    text_ = text;
    show();
}

void WordEntry::setNote(const std::string& note, bool refusal) {
    note_->setText(note);
    noteShadow_->setText(note);
    note_->setColor(refusal ? kNoteRed : kNoteCream);
    noteBox_->setVisible(!note.empty());
    // Leaves before the speech, so clearing a note announces nothing.
    if (note.empty()) return;
    if (options_.speak) options_.speak(note);
    // The pill hugs a short note; a long one gets the field's width and a smaller size.
    note_->setFontSize(kNoteSize);
    noteShadow_->setFontSize(kNoteSize);
    // An earlier long note may have left a smaller size and a wrap width; both must go before
    // width() is measured for the pill.
    note_->setWrapWidth(0);
    noteShadow_->setWrapWidth(0);
    // A note 200 wide gets a pill of 232; one of 600 would need 632 and is held to 520.
    noteBox_->setSize(std::min(kFieldW, note_->width() + 2 * kNotePadX), kNoteH);
    // Insets of half the padding leave a short note 8 spare units a side, so it keeps its full
    // size.
    fitText(*note_, *noteBox_, {kNotePadX / 2, 2}, noteShadow_);
}

void WordEntry::show() {
    if (text_.empty()) {
        field_->setText(options_.placeholder);
        field_->setColor(kGrey);
        fit();
        return;
    }
    std::string shown;
    if (options_.hidden) {
        // Spaces and hyphens stay visible to show the word's shape: AB-C appears as two dots, a
        // hyphen and a dot. Splitting by character gives an accented letter one dot.
        for (const auto& ch : engine::utf8::split(text_))
            shown += ch == " " || ch == "-" ? ch : kDot;
    } else {
        shown = text_;
    }
    field_->setText(shown);
    field_->setColor(kInk);
    fit();
}

// A long word gets a smaller font rather than leaving its box.
void WordEntry::fit() {
    // fitText shrinks from the size it finds. Without this reset each keystroke would start from
    // the last shrunken size, and the text would not grow back after an erasure.
    field_->setFontSize(kFieldTextSize);
    fitText(*field_, *fieldBox_, {14, 6});
}

}  // namespace hangman
