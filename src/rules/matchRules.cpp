/*
 * Lays out the word slots and the keyboard, turns a word into its display and key forms, draws the
 * next word and runs the state of one match. A match begins with start(); after that guess(), the
 * item calls and tick() change the hidden slots, the key looks and the miss count at once. None of
 * them ends the match: frame() finds through settleIfComplete() that no slot is hidden, and
 * reports the finish once. Misses decide the result, so running out of time is booked by setting
 * them to the maximum. Vector indices are shared: slot i is character i of the key form in the
 * layout, key_ and revealed_ alike.
 */
#include "rules/matchRules.h"

#include <algorithm>

#include "engine/text/utf8.h"
#include "rules/functions.h"

namespace hangman {

namespace {

// Keyboard grid: cells of 56 x 74 with gaps of 6.
constexpr float kKeyPitchX = 62;
constexpr float kKeyPitchY = 80;
// Each row comes out centred on x = 321: ten keys run from 352 - 310 = 42 to 600, seven keys from
// 135 to 507.
constexpr float kKeyRowCentre = 352;  // x of key j in a row of k: 352 - 31 k + 62 j
constexpr float kKeyFirstRowY = 749;  // centre of the first row; its cells begin at 712

bool isGap(const std::string& c) {
    return c == " " || c == "-";
}

}  // namespace

namespace {

// Lays slots [from, to) out as one row centred on the screen at height y.
void placeRow(SlotLayout& layout, int from, int to, float y) {
    const float w = layout.width;
    // left is the row's outer edge, so each centre lies half a slot further in: three slots of 63
    // start at 225.5 and stand at 257, 320 and 383.
    const float left = kSlotRowX - static_cast<float>(to - from) * w / 2;
    for (int i = from; i < to; ++i) {
        layout.x[static_cast<std::size_t>(i)] = left + static_cast<float>(i - from) * w + w / 2;
        layout.y[static_cast<std::size_t>(i)] = y;
    }
}

}  // namespace

// Ten slots take 630 and keep full size; eleven would take 693, so they shrink by 640 / 693 to
// about 58 each. For n of 0 or less the position lists stay empty.
SlotLayout slotLayout(int n) {
    SlotLayout layout;
    if (n <= 0) return layout;
    const float row = kSlotFrameWidth * static_cast<float>(n);
    if (row > kScreenWidth) {
        layout.scale = kScreenWidth / row;
        layout.width = kSlotFrameWidth * layout.scale;
    }
    layout.x.resize(static_cast<std::size_t>(n));
    layout.y.resize(static_cast<std::size_t>(n));
    placeRow(layout, 0, n, kSlotRowY);
    return layout;
}

SlotLayout slotLayout(const std::vector<std::string>& keyForm) {
    const int n = static_cast<int>(keyForm.size());
    SlotLayout one = slotLayout(n);
    if (one.width >= kMinSlotWidth) return one;

    // Rows [0, firstEnd) and [secondStart, n); a space between them is dropped.
    int firstEnd = (n + 1) / 2, secondStart = firstEnd;
    // Starts at the unbroken length, so the first usable break always wins over none. The strict
    // comparison below keeps the leftmost of two equally good breaks.
    int best = n;
    for (int b = 1; b < n; ++b) {
        int end = -1, start = -1;
        // A space at b is left out of both rows, while a hyphen at b - 1 stays as the first row's
        // last slot. The space is tested first, so in a hyphen followed by a space the space is
        // still dropped.
        if (keyForm[static_cast<std::size_t>(b)] == " ") {
            end = b;
            start = b + 1;
        } else if (keyForm[static_cast<std::size_t>(b - 1)] == "-") {
            end = start = b;
        } else {
            continue;
        }
        // The longer row sets the size of both. With 16 characters and a space at index 7 the rows
        // hold 7 and 8, so this break scores 8.
        const int longer = std::max(end, n - start);
        if (longer < best) {
            best = longer;
            firstEnd = end;
            secondStart = start;
        }
    }
    // A break that leaves one row too long for the screen is no better than the middle.
    const float twoRowWidth = kSlotFrameWidth * kTwoRowScale;
    // At 44.1 per slot, 14 slots fit (617.4) and 15 do not (661.5). The middle break drops no
    // character, since both bounds are equal, so breakSpace then stays -1.
    if (static_cast<float>(best) * twoRowWidth > kScreenWidth) firstEnd = secondStart = (n + 1) / 2;

    SlotLayout layout;
    layout.rows = 2;
    const int longer = std::max(firstEnd, n - secondStart);
    // The 70 % size holds while the longer row has at most 14 slots; beyond that both rows shrink
    // together, for example to 640 / 945 = 0.677 for 15.
    layout.scale =
        std::min(kTwoRowScale, kScreenWidth / (kSlotFrameWidth * static_cast<float>(longer)));
    layout.width = kSlotFrameWidth * layout.scale;
    layout.x.resize(static_cast<std::size_t>(n));
    layout.y.resize(static_cast<std::size_t>(n));
    placeRow(layout, 0, firstEnd, kTwoRowTopY);
    placeRow(layout, secondStart, n, kTwoRowBottomY);
    // The dropped space still gets a position, one slot past the first row, so that x and y have a
    // valid entry for every index of the key form.
    if (secondStart > firstEnd) {
        layout.breakSpace = firstEnd;
        const float last = firstEnd > 0 ? layout.x[static_cast<std::size_t>(firstEnd - 1)]
                                        : kSlotRowX - layout.width;
        layout.x[static_cast<std::size_t>(firstEnd)] = last + layout.width;
        layout.y[static_cast<std::size_t>(firstEnd)] = kTwoRowTopY;
    }
    return layout;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// three rows hold 10 + 9 + 7 letters and must add up to kKeyCount, as the filling loop has no
// bound of its own. Key 10, the letter a, lands at x = 352 - 279 = 73, y = 829.
const std::array<KeyPlace, kKeyCount>& keyboardLayout() {
    static const std::array<KeyPlace, kKeyCount> keys = [] {
        std::array<KeyPlace, kKeyCount> out{};
        std::size_t n = 0;
        for (std::size_t r = 0; r < kKeyRows.size(); ++r) {
            const auto& row = kKeyRows[r];
            const float k = static_cast<float>(row.size());
            for (std::size_t j = 0; j < row.size(); ++j)
                out[n++] = {row[j], kKeyRowCentre - 31 * k + kKeyPitchX * static_cast<float>(j),
                            kKeyFirstRowY + kKeyPitchY * static_cast<float>(r)};
        }
        return out;
    }();
    return keys;
}

int keyIndexOf(char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return -1;
    const auto& keys = keyboardLayout();
    for (int i = 0; i < kKeyCount; ++i)
        if (keys[static_cast<std::size_t>(i)].letter == letter) return i;
    return -1;
}

// Both lists grow by one entry per character, so display[i] and key[i] always describe the same
// slot, however many bytes the character has.
WordForms makeWordForms(std::string_view word, const SpecialKeys& keys) {
    WordForms forms;
    for (const auto& ch : engine::utf8::split(word)) {
        forms.display.push_back(engine::utf8::upper(ch));
        forms.key.push_back(foldCharacter(ch, keys));
    }
    return forms;
}

std::string joinKeyForm(const std::vector<std::string>& key) {
    std::string out;
    for (const auto& c : key) out += c;
    return out;
}

// The length is counted in characters, so an accented letter of two bytes passes; after folding it
// must be one byte. An é in the group of e folds to E and gives index 2, whereas a hyphen passes
// both size tests and is turned down by keyIndexOf().
int keyIndexOfText(std::string_view text, const SpecialKeys& keys) {
    if (engine::utf8::length(text) != 1) return -1;
    const std::string folded = foldCharacter(text, keys);
    return folded.size() == 1 ? keyIndexOf(folded[0]) : -1;
}

int drawUnsolvedWord(const std::vector<int>& marks, int words, std::mt19937& rng) {
    // Words without a mark could not be booked by the result, so they are not drawn.
    const int n = std::min(words, static_cast<int>(marks.size()));
    // This scan is what guarantees that the drawing loop below can end. With marks 1, 0, 1 the
    // loop repeats until it draws 2, the number of the only unsolved word.
    bool any = false;
    for (int w = 0; w < n && !any; ++w) any = marks[static_cast<std::size_t>(w)] == 0;
    if (!any) return 0;
    int w = RandomInt(rng, 1, n);
    while (marks[static_cast<std::size_t>(w - 1)] != 0) w = RandomInt(rng, 1, n);
    return w;
}

// With maxSequenceWin at 3, the third win in a row puts the count back to 0 and adds a life; a
// loss at any point restarts the count.
bool updateWinStreak(bool won, int& sequenceWin, int maxSequenceWin, int& life) {
    if (!won) {
        sequenceWin = 0;
        return false;
    }
    sequenceWin = addSaturated(sequenceWin, 1);
    if (sequenceWin != maxSequenceWin) return false;
    // Not capped by maxLife: a streak life is a bonus.
    sequenceWin = 0;
    ++life;
    return true;
}

// --- MatchRules ---------------------------------------------------------------------------

void MatchRules::start(std::vector<std::string> keyForm) {
    // Only the state of the word is reset here. limit_, remaining_, guard_, overlay_ and
    // countdownPaused_ carry over when the same object starts another match.
    key_ = std::move(keyForm);
    revealed_.assign(key_.size(), false);
    // Spaces and hyphens need no guess.
    for (std::size_t i = 0; i < key_.size(); ++i) revealed_[i] = isGap(key_[i]);
    mode_ = InputMode::Keyboard;
    wholeWord_ = false;
    misses_ = 0;
    keys_.fill(KeyLook::Nulo);
    won_ = finished_ = acted_ = false;
    blinking_ = false;
    countdownAlpha_ = 1;
    elapsed_ = 0;
}

// Changes state although it reads like a question, and may be repeated without further effect. Won
// and lost matches end through the same test, because a loss first opens every slot. An empty word
// counts as complete at once.
bool MatchRules::settleIfComplete() {
    if (misses_ >= kMaxMisses) revealAll();
    for (bool r : revealed_)
        if (!r) return false;
    blinking_ = false;
    countdownAlpha_ = 0.3f;
    return true;
}

// The miss limit needs its own test: after the sixth miss the slots stay hidden until
// settleIfComplete() runs, and a key pressed in between must not count.
bool MatchRules::canGuess(int key) const {
    if (key < 0 || key >= kKeyCount) return false;
    if (keys_[static_cast<std::size_t>(key)] != KeyLook::Nulo) return false;
    if (mode_ != InputMode::Keyboard || guard_ < kGuardFrames) return false;
    if (misses_ >= kMaxMisses) return false;
    for (bool r : revealed_)
        if (!r) return true;
    return false;
}

// Opens every slot with the letter at once: O in "OVO" opens slots 0 and 2. The key leaves Nulo
// either way, so it cannot be guessed twice. The end of the match is left to the next frame().
GuessOutcome MatchRules::guess(int key) {
    if (!canGuess(key)) return GuessOutcome::Refused;
    const char upper =
        static_cast<char>(keyboardLayout()[static_cast<std::size_t>(key)].letter - 'a' + 'A');
    const std::string letter(1, upper);
    bool hit = false;
    for (std::size_t i = 0; i < key_.size(); ++i)
        if (key_[i] == letter) revealed_[i] = hit = true;
    auto& look = keys_[static_cast<std::size_t>(key)];
    if (hit) {
        look = KeyLook::Aceso;
    } else {
        look = KeyLook::Apagado;
        ++misses_;
    }
    acted_ = true;
    return hit ? GuessOutcome::Hit : GuessOutcome::Miss;
}

// Asking already settles the match: if it is over, the word is revealed and the countdown dimmed
// before the answer is false.
bool MatchRules::canToggleHelp() {
    return !settleIfComplete();
}

void MatchRules::toggleHelp() {
    if (mode_ == InputMode::Box) {
        overlay_ = false;
        mode_ = InputMode::Keyboard;
        countdownPaused_ = false;
    } else {
        // Opening the panel from letter mode drops the pending choice.
        overlay_ = true;
        mode_ = InputMode::Box;
        countdownPaused_ = true;
    }
}

bool MatchRules::canUseItem(int count) const {
    return count > 0 && mode_ != InputMode::Letter && !wholeWord_;
}

// Only enters letter mode; the letter itself is revealed by pickSlot(). Clearing the counter gives
// the first blink its full 11 frames.
void MatchRules::useRevealLetter() {
    acted_ = true;
    mode_ = InputMode::Letter;
    slotBlinkCounter_ = 0;
    slotBlinkNull_ = false;
    overlay_ = false;
    countdownPaused_ = false;
}

// An index outside the word is refused and letter mode goes on. Touching an open slot or a gap
// ends the mode and returns true, but reveals nothing.
bool MatchRules::pickSlot(int slot) {
    if (mode_ != InputMode::Letter || slot < 0 || slot >= slots()) return false;
    const std::string letter = key_[static_cast<std::size_t>(slot)];
    if (!revealed(slot) && !isGap(letter)) revealLetter(letter);
    mode_ = InputMode::Keyboard;
    return true;
}

// Misses stay as they are, so with fewer than six the next frame() books the match as won.
// wholeWord_ then blocks further items and lengthens the closing delay.
void MatchRules::useRevealWord() {
    revealAll();
    lightWordKeys();
    wholeWord_ = true;
    countdownPaused_ = false;
    mode_ = InputMode::Keyboard;
}

void MatchRules::useExtraTime() {
    // remaining_ follows at the next tick: with 52 of 60 seconds gone it shows 8, then 70 - 53 =
    // 17, which is above kBlinkFrom and stops the blinking.
    limit_ += kExtraSeconds;
    acted_ = true;
    overlay_ = false;
    countdownPaused_ = false;
    mode_ = InputMode::Keyboard;
    // Makes canGuess() refuse keys for another 20 frames after the panel closes.
    guard_ = 0;
}

// Counts whether or not countdownPaused_ is set; the flag is only reported, so the caller has to
// hold back the ticks. With a limit of 60 the blinking covers elapsed seconds 50 to 59.
MatchRules::TickResult MatchRules::tick() {
    TickResult result;
    ++elapsed_;
    remaining_ = limit_ - elapsed_;
    const bool blink = remaining_ >= 1 && remaining_ <= kBlinkFrom;
    // A countdown that stops blinking (ten more seconds) must not stay dimmed.
    if (blinking_ && !blink) countdownAlpha_ = 1;
    blinking_ = blink;
    if (elapsed_ >= limit_) {
        // One short of the limit, so a tick after it (the item during the closing pause)
        // does not time out again.
        elapsed_ = limit_ - 1;
        revealAll();
        lightWordKeys();
        // Marks the timeout as a loss, since frame() takes a match as won only below kMaxMisses.
        misses_ = kMaxMisses;
        mode_ = InputMode::Keyboard;
        result.timedOut = true;
    }
    return result;
}

// Settling comes after the blink step, so the dimmed countdown of a finished match is not flipped
// back. finished_ keeps later frames from reporting the finish again.
bool MatchRules::frame() {
    if (mode_ == InputMode::Letter && ++slotBlinkCounter_ % kBlinkFrames == 0)
        slotBlinkNull_ = !slotBlinkNull_;
    if (blinking_ && ++blinkCounter_ % kBlinkFrames == 0)
        countdownAlpha_ = countdownAlpha_ < 1 ? 1.f : 0.3f;
    if (guard_ < kGuardFrames) ++guard_;
    if (settleIfComplete() && !finished_) {
        finished_ = true;
        countdownPaused_ = true;
        overlay_ = true;
        won_ = misses_ < kMaxMisses;
        return true;
    }
    return false;
}

bool MatchRules::showsNull(int slot) const {
    return revealed(slot) || (mode_ == InputMode::Letter && slotBlinkNull_);
}

double MatchRules::closeDelayMs() const {
    if (!won_) return kCloseLongMs;
    return wholeWord_ ? kCloseLongMs : kCloseMs;
}

// Lighting the key also takes it out of play, because canGuess() accepts only keys still at Nulo.
// No miss is counted.
void MatchRules::revealLetter(const std::string& letter) {
    for (std::size_t i = 0; i < key_.size(); ++i)
        if (key_[i] == letter) revealed_[i] = true;
    if (letter.size() == 1) {
        const int k = keyIndexOf(letter[0]);
        if (k >= 0) keys_[static_cast<std::size_t>(k)] = KeyLook::Aceso;
    }
}

void MatchRules::revealAll() {
    revealed_.assign(key_.size(), true);
}

void MatchRules::lightWordKeys() {
    for (const auto& c : key_) {
        if (c.size() != 1) continue;
        const int k = keyIndexOf(c[0]);
        if (k >= 0) keys_[static_cast<std::size_t>(k)] = KeyLook::Aceso;
    }
}

}  // namespace hangman
