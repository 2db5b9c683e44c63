#pragma once

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "rules/letterTable.h"

// The rules of one hangman match without any display: the scene turns this state into
// pictures, and the unit tests and the benchmark drive it directly.
namespace hangman {

// --- Layout -------------------------------------------------------------------------------

inline constexpr int kMatchSlots = 20;        // slots the screen holds for a word
inline constexpr float kSlotFrameWidth = 63;  // width of one frame of view.png
inline constexpr float kSlotRowX = 320;       // centre of the slot row
inline constexpr float kSlotRowY = 660;       // line a single row sits on
inline constexpr float kScreenWidth = 640;

// Slots below this width are too small to read or touch: a longer word takes two rows.
inline constexpr float kMinSlotWidth = 44;
// Two rows share the height between the hills and the keyboard: the slots shrink to 70 %
// (44.1 px wide), the rows 55 px apart with the lower frame ending above the keys at 708
// and the upper one below the item counters.
inline constexpr float kTwoRowScale = 0.7f;
inline constexpr float kTwoRowTopY = 624;
inline constexpr float kTwoRowBottomY = 679;

struct SlotLayout {
    float scale = 1;                // applied to the slots and their letters
    float width = kSlotFrameWidth;  // one slot after scaling
    int rows = 1;
    std::vector<float> x;  // centre of slot i (from 0)
    std::vector<float> y;
    // A space where the rows break belongs to neither row: it stands past the first row's
    // end, shown as nothing. -1 when the break is not at a space.
    int breakSpace = -1;
};

// The row for n slots: shrunk so that it never spans more than the screen's width.
SlotLayout slotLayout(int n);
// The slots of a key form: one row while slots stay kMinSlotWidth wide, else two rows
// broken at the space or hyphen that balances them best (the hyphen ends the first row),
// or in the middle when there is none.
SlotLayout slotLayout(const std::vector<std::string>& keyForm);

inline constexpr std::array<std::string_view, 3> kKeyRows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
inline constexpr int kKeyCount = 26;
inline constexpr float kKeyCellWidth = 56;   // the key face; 6 more make the 62 pitch
inline constexpr float kKeyCellHeight = 74;  // the face with its lip; 6 more make the 80 pitch

struct KeyPlace {
    char letter = 'a';  // lower case, as on the key row strings
    float x = 0;        // centre
    float y = 0;
};

// The 26 keys in reading order (key number = index + 1).
const std::array<KeyPlace, kKeyCount>& keyboardLayout();

// Index (0-25) of the key that types this lower- or upper-case letter; -1 for anything else.
int keyIndexOf(char letter);

// --- Word forms -------------------------------------------------------------------------

struct WordForms {
    std::vector<std::string> display;  // each character upper-cased, accents kept
    std::vector<std::string> key;      // each character folded to A-Z (space and hyphen stay)
};

WordForms makeWordForms(std::string_view word, const SpecialKeys& keys);

// The key form as one text ("OVO"), as the match result receives it.
std::string joinKeyForm(const std::vector<std::string>& key);

// The key a typed text stands for: a single character that folds to A-Z; -1 otherwise.
int keyIndexOfText(std::string_view text, const SpecialKeys& keys);

// --- Around the match ---------------------------------------------------------------------

// Number (from 1) of a drawn unsolved word among the first `words` of a category, or 0
// when there is none: the draw repeats until it meets a mark 0, so it must not start then.
int drawUnsolvedWord(const std::vector<int>& marks, int words, std::mt19937& rng);

// Books one finished match into the winning streak; true when the streak gave a life.
bool updateWinStreak(bool won, int& sequenceWin, int maxSequenceWin, int& life);

// --- The match ----------------------------------------------------------------------------

enum class InputMode { Keyboard, Box, Letter };
enum class KeyLook { Nulo, Aceso, Apagado };

enum class GuessOutcome { Refused, Hit, Miss };

class MatchRules {
public:
    static constexpr int kMaxMisses = 6;
    static constexpr int kGuardFrames = 20;  // frames before keys are taken
    static constexpr int kStartLimit = 60;   // seconds
    static constexpr int kExtraSeconds = 10;
    static constexpr int kBlinkFrames = 11;  // frames between blink flips
    static constexpr int kBlinkFrom = 10;    // the countdown blinks from 10 s down to 1 s
    static constexpr double kCloseMs = 2000;
    static constexpr double kCloseLongMs = 2500;  // a loss, or a word given by the item

    // A new match on this key form (the countdown limit is the screen's, kept).
    void start(std::vector<std::string> keyForm);

    // --- Input
    bool canGuess(int key) const;
    GuessOutcome guess(int key);

    // The help button and the panel's close button.
    bool canToggleHelp();
    void toggleHelp();

    bool canUseItem(int count) const;
    void useRevealLetter();
    // In letter mode, the slot touched (from 0); false when the mode was not "letter".
    bool pickSlot(int slot);
    void useRevealWord();
    void useExtraTime();

    bool canLeaveByBack() const { return !acted_ && mode_ != InputMode::Box; }

    // --- Clock
    struct TickResult {
        bool timedOut = false;
    };
    // One countdown second.
    TickResult tick();

    // One frame of the per-frame update; true on the frame the match finishes.
    bool frame();

    // Reveals everything once the misses are used up and, when no used slot is hidden, stops
    // the blinking and dims the countdown; true then.
    bool settleIfComplete();

    // --- State the screen shows
    int slots() const { return static_cast<int>(key_.size()); }
    const std::vector<std::string>& keyForm() const { return key_; }
    bool revealed(int slot) const { return revealed_[static_cast<std::size_t>(slot)]; }
    // The look of a slot: revealed or blinking "null", otherwise "trace".
    bool showsNull(int slot) const;
    KeyLook keyLook(int key) const { return keys_[static_cast<std::size_t>(key)]; }
    int misses() const { return misses_; }
    int characterFrame() const { return misses_ + 1; }
    InputMode mode() const { return mode_; }
    bool acted() const { return acted_; }
    bool wholeWord() const { return wholeWord_; }
    bool finished() const { return finished_; }
    bool won() const { return won_; }
    bool overlay() const { return overlay_; }
    bool countdownPaused() const { return countdownPaused_; }
    int limit() const { return limit_; }
    int elapsed() const { return elapsed_; }
    int remaining() const { return remaining_; }
    bool blinking() const { return blinking_; }
    float countdownAlpha() const { return countdownAlpha_; }
    int guard() const { return guard_; }
    double closeDelayMs() const;
    // The help panel's target: on screen in "box", above it otherwise.
    float panelTarget() const { return mode_ == InputMode::Box ? 0.f : -1100.f; }

private:
    void revealLetter(const std::string& letter);
    void revealAll();
    void lightWordKeys();

    std::vector<std::string> key_;
    std::vector<bool> revealed_;
    std::array<KeyLook, kKeyCount> keys_{};
    int misses_ = 0;
    InputMode mode_ = InputMode::Keyboard;
    bool acted_ = false;
    bool wholeWord_ = false;
    bool finished_ = false;
    bool won_ = false;
    bool overlay_ = false;
    bool countdownPaused_ = false;
    int limit_ = kStartLimit;
    int elapsed_ = 0;
    int remaining_ = 0;  // 0 until the first tick
    bool blinking_ = false;
    float countdownAlpha_ = 1;
    int blinkCounter_ = 0;
    int slotBlinkCounter_ = 0;
    bool slotBlinkNull_ = false;
    int guard_ = 0;
};

}  // namespace hangman
