/*
 * Checks the layout, word and match rules without drawing anything. Words are folded by the letter
 * table into a key form with one entry per character, and that form is what the slot layout places
 * and what a match is started with. A match is then driven from outside by three calls: guess()
 * takes a key, tick() moves the clock by a second, and frame() counts down the input guard, runs
 * the blinking and reports the end of the match once. Most match tests begin from ready(), which
 * has already run the guard but has not ticked the clock.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "rules/letterTable.h"
#include "rules/matchRules.h"

namespace hangman {
namespace {

// --- Layout ---------------------------------------------------------------------------------

struct SlotCase {
    int n;
    float scale;
};

// A slot is 63 px wide at full scale and the screen is 640, so ten slots take 630 and keep scale
// 1. Eleven would take 693, so the scale drops to 640 / 693 = 0.92 and the row spans the screen
// exactly.
TEST(SlotRow, StaysCentredAndShrinksOnlyPastTheScreenWidth) {
    const SlotCase cases[] = {
        {1, 1.f},
        {10, 1.f},                  // 630 fits
        {11, 640.f / (63.f * 11)},  // 693 does not
        {12, 640.f / 756.f},
        {20, 640.f / (63.f * 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const SlotLayout row = slotLayout(c.n);
        ASSERT_EQ(static_cast<int>(row.x.size()), c.n);
        EXPECT_FLOAT_EQ(row.scale, c.scale);
        // The width is the scaled distance between neighbours, so slots lie edge to edge; the loop
        // below checks that distance pair by pair.
        EXPECT_FLOAT_EQ(row.width, 63.f * c.scale);
        for (float y : row.y) EXPECT_FLOAT_EQ(y, 660.f);
        // The x values are slot centres, so half a width is taken off the first and added to the
        // last to get the row's outer edges.
        const float left = row.x.front() - row.width / 2;
        const float right = row.x.back() + row.width / 2;
        EXPECT_NEAR((left + right) / 2, 320.f, 1e-3);
        EXPECT_NEAR(right - left, std::min(640.f, 63.f * static_cast<float>(c.n)), 1e-3);
        for (int i = 1; i < c.n; ++i)
            EXPECT_NEAR(row.x[static_cast<std::size_t>(i)] - row.x[static_cast<std::size_t>(i - 1)],
                        row.width, 1e-3);
    }
    EXPECT_FLOAT_EQ(slotLayout(1).x[0], 320.f);
    // Ten slots start at 320 - 630 / 2 = 5, and the first centre lies half a slot further: 5 +
    // 31.5 = 36.5.
    EXPECT_FLOAT_EQ(slotLayout(10).x[0], 36.5f);
    // An empty word gives an empty row. It stays out of the table above because front() and back()
    // need at least one slot.
    EXPECT_TRUE(slotLayout(0).x.empty());
}

// One slot per character, as the key form holds them.
std::vector<std::string> chars(const std::string& word) {
    std::vector<std::string> out;
    // This splits by byte, so it suits plain ASCII words; an accented letter in UTF-8 would become
    // two slots.
    for (char c : word) out.emplace_back(1, c);
    return out;
}

// The slots of each row, left to right, as the text they spell (the break space left out).
std::vector<std::string> rowsOf(const std::vector<std::string>& key, const SlotLayout& l) {
    std::vector<std::string> rows(static_cast<std::size_t>(l.rows));
    for (std::size_t i = 0; i < key.size(); ++i) {
        // breakSpace is -1 when no space was dropped, and then no index matches it.
        if (static_cast<int>(i) == l.breakSpace) continue;
        // The row is told by comparing y with the first slot's. Exact float equality works as long
        // as the slots of a row share the very same y.
        rows[l.y[i] == l.y.front() ? 0 : 1] += key[i];
    }
    return rows;
}

// Fourteen slots still fit one row at 640 / 14 = 45.7 px, while fifteen would get 42.7 and are
// split. A break at a space or hyphen is preferred if the two parts are even enough: "A" against
// 18 letters would leave 640 / 18 = 35.6 px, so that word is cut in the middle, 10 and 10, and its
// space stays a slot. With an odd count the first row takes the extra slot, 8 and 7.
TEST(SlotRows, LongWordsTakeTwoRowsOfReadableSlots) {
    const struct {
        const char* word;
        std::vector<std::string> rows;
    } cases[] = {
        {"ABCDEFGHIJKLMN", {"ABCDEFGHIJKLMN"}},                   // 14: one row, 45.7 px
        {"ABCDEFGHIJKLMNO", {"ABCDEFGH", "IJKLMNO"}},             // 15: no break, the middle
        {"ABCDEFGHIJKLMNOPQRST", {"ABCDEFGHIJ", "KLMNOPQRST"}},   // 20
        {"PARALELEPIPEDO GRANDE", {"PARALELEPIPEDO", "GRANDE"}},  // at the space
        {"BEM TE VI DE PAPO AMARELO", {"BEM TE VI DE", "PAPO AMARELO"}},  // the balanced one
        {"OTORRINO-LARINGOLOGISTA", {"OTORRINO-", "LARINGOLOGISTA"}},     // the hyphen stays
        {"A BCDEFGHIJKLMNOPQRS", {"A BCDEFGHI", "JKLMNOPQRS"}},           // a break too uneven
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const auto key = chars(c.word);
        const SlotLayout l = slotLayout(key);
        ASSERT_EQ(l.x.size(), key.size());
        ASSERT_EQ(l.y.size(), key.size());
        EXPECT_EQ(rowsOf(key, l), c.rows);
        EXPECT_GE(l.width, kMinSlotWidth);
        for (std::size_t i = 0; i < key.size(); ++i) {
            // The space at the break belongs to neither row, so its position is not held to the
            // bounds.
            if (static_cast<int>(i) == l.breakSpace) continue;
            // On the screen, and the lower frame clear of the keys' frames at 708.
            EXPECT_GE(l.x[i] - l.width / 2, 0.f) << i;
            EXPECT_LE(l.x[i] + l.width / 2, 640.f) << i;
            EXPECT_LE(l.y[i] + 82 * l.scale / 2, 708.f) << i;
            // Neighbours are compared within one row. The first slot of the second row and a slot
            // next to the break space have no left neighbour to touch.
            if (i > 0 && l.y[i] == l.y[i - 1] && static_cast<int>(i - 1) != l.breakSpace) {
                EXPECT_NEAR(l.x[i] - l.x[i - 1], l.width, 1e-3) << i;
            }
        }
        if (l.rows == 2) {
            EXPECT_GE(l.y.back() - l.y.front(), 76 * l.scale) << "the rows' cards do not touch";
            // Each row centred on the screen.
            for (float rowY : {l.y.front(), l.y.back()}) {
                // The limits start far outside the screen so that any slot replaces them. Centres
                // are enough here: the slots are equally wide, so the middle of the outer centres
                // is the middle of the row.
                float left = 1e9f, right = -1e9f;
                for (std::size_t i = 0; i < key.size(); ++i) {
                    if (l.y[i] != rowY || static_cast<int>(i) == l.breakSpace) continue;
                    left = std::min(left, l.x[i]);
                    right = std::max(right, l.x[i]);
                }
                EXPECT_NEAR((left + right) / 2, 320.f, 1e-3);
            }
        }
    }
    // PARALELEPIPEDO has 14 letters, at 0 to 13, so the dropped space is index 14. A hyphen is
    // still shown at the end of its row, so breaking there drops nothing and gives -1.
    const SlotLayout spaced = slotLayout(chars("PARALELEPIPEDO GRANDE"));
    EXPECT_EQ(spaced.breakSpace, 14);
    EXPECT_EQ(slotLayout(chars("OTORRINO-LARINGOLOGISTA")).breakSpace, -1);
}

// Keys stand 62 px apart and rows 80 px apart. A row of n keys starts at 321 - 62 x (n - 1) / 2,
// which gives 42 for ten keys, 73 for nine and 135 for seven.
TEST(Keyboard, RowsFollowTheGridAndAreCentredOn321) {
    const auto& keys = keyboardLayout();
    struct Expect {
        int number;  // from 1
        char letter;
        float x, y;
    };
    const Expect cases[] = {
        {1, 'q', 42, 749},   {10, 'p', 600, 749}, {11, 'a', 73, 829},
        {19, 'l', 569, 829}, {20, 'z', 135, 909}, {26, 'm', 507, 909},
    };
    for (const auto& c : cases) {
        // The numbers count from 1 and the array from 0, so key 11, the "a", is keys[10].
        const auto& k = keys[static_cast<std::size_t>(c.number - 1)];
        EXPECT_EQ(k.letter, c.letter) << c.number;
        EXPECT_FLOAT_EQ(k.x, c.x) << c.number;
        EXPECT_FLOAT_EQ(k.y, c.y) << c.number;
    }
    EXPECT_FLOAT_EQ((keys[0].x + keys[9].x) / 2, 321.f);
    EXPECT_FLOAT_EQ((keys[10].x + keys[18].x) / 2, 321.f);
    EXPECT_FLOAT_EQ((keys[19].x + keys[25].x) / 2, 321.f);
    EXPECT_FLOAT_EQ(keys[0].y - 74.f / 2, 712.f);  // the first row's cells begin at 712
    // A set drops repeats, so 26 entries mean that no letter was left out or placed twice.
    std::set<char> letters;
    for (const auto& k : keys) letters.insert(k.letter);
    EXPECT_EQ(letters.size(), 26u);
    // Either case finds the key, and the index is the place in the layout, not in the alphabet:
    // "q" is 0 and "m" is 25. A character without a key gives -1.
    EXPECT_EQ(keyIndexOf('Q'), 0);
    EXPECT_EQ(keyIndexOf('m'), 25);
    EXPECT_EQ(keyIndexOf('-'), -1);
}

// --- Word forms --------------------------------------------------------------------------------

const SpecialKeys& accents() {
    // The table is built once, on the first call, and shared by the tests. It folds only the
    // accents these words contain: ã, ç, é, ñ and ú. Adding a word with "ò" here would break the
    // test that relies on that letter being unknown.
    static const SpecialKeys keys =
        buildSpecialKeys(std::vector<std::string>{"maçã", "café", "pão", "ñu", "açúcar"});
    return keys;
}

TEST(WordForms, DisplayKeepsAccentsAndKeyFormFoldsThem) {
    // The text has 13 characters but 16 bytes in UTF-8, because ã, ç and ú take two each. Both
    // forms must count characters, or slot indices would drift after the first accent.
    const WordForms f = makeWordForms("pão-de açúcar", accents());
    const std::vector<std::string> display{"P", "Ã", "O", "-", "D", "E", " ",
                                           "A", "Ç", "Ú", "C", "A", "R"};
    EXPECT_EQ(f.display, display);
    EXPECT_EQ(joinKeyForm(f.key), "PAO-DE ACUCAR");
    EXPECT_EQ(f.key.size(), f.display.size());  // one slot per character, not per byte
}

// Text from a keyboard goes through the same table as the word, so "é" presses the E key. Empty
// text, more than one character, or a character without a key gives -1.
TEST(WordForms, TypedTextFoldsLikeTheWord) {
    EXPECT_EQ(keyIndexOfText("é", accents()), keyIndexOf('e'));
    EXPECT_EQ(keyIndexOfText("Ç", accents()), keyIndexOf('c'));
    EXPECT_EQ(keyIndexOfText("x", accents()), keyIndexOf('x'));
    EXPECT_EQ(keyIndexOfText("1", accents()), -1);
    EXPECT_EQ(keyIndexOfText("ab", accents()), -1);
    EXPECT_EQ(keyIndexOfText("", accents()), -1);
}

// --- Around the match ---------------------------------------------------------------------------

TEST(WordDraw, FindsTheUnsolvedWordAndNeverHangsWithoutOne) {
    // A fixed seed makes the draws the same on every run. The result counts words from 1, which
    // leaves 0 free to mean that no unsolved word exists.
    std::mt19937 rng(7);
    EXPECT_EQ(drawUnsolvedWord({1, 1, 1}, 3, rng), 0);
    EXPECT_EQ(drawUnsolvedWord({}, 0, rng), 0);
    // A mark past the end of the word list is not a word.
    EXPECT_EQ(drawUnsolvedWord({1, 1, 0}, 2, rng), 0);
    // The single zero mark is at index 1, so the answer must be word 2 however the generator
    // falls.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(drawUnsolvedWord({1, 0, 1, 1}, 4, rng), 2);
    std::set<int> seen;
    // Two hundred draws among three candidates are plenty for each to turn up, and the set also
    // shows that solved word 2 never does.
    for (int i = 0; i < 200; ++i) seen.insert(drawUnsolvedWord({0, 1, 0, 0}, 4, rng));
    EXPECT_EQ(seen, (std::set<int>{1, 3, 4}));
}

// The call returns true only when it grants a life. Nine wins plus this one reach the target of
// 10, so the streak restarts at 0 and life goes from 5 to 6 with no cap applied. A loss clears the
// streak but takes no life here.
TEST(WinStreak, TenthWinGivesALifeAboveTheMaximumAndALossResets) {
    int streak = 9, life = 5;
    EXPECT_TRUE(updateWinStreak(true, streak, 10, life));
    EXPECT_EQ(streak, 0);
    EXPECT_EQ(life, 6);
    streak = 4;
    EXPECT_FALSE(updateWinStreak(true, streak, 10, life));
    EXPECT_EQ(streak, 5);
    EXPECT_FALSE(updateWinStreak(false, streak, 10, life));
    EXPECT_EQ(streak, 0);
    EXPECT_EQ(life, 6);
}

// --- The match ----------------------------------------------------------------------------------

int key(char c) {
    return keyIndexOf(c);
}

// A match past its input guard, ready for guesses.
MatchRules ready(const std::string& word) {
    MatchRules m;
    m.start(makeWordForms(word, accents()).key);
    // The guard is counted in frame() calls, and guesses are refused until it has run out. No
    // tick() is made, so the clock is still unstarted when the match is handed over.
    for (int i = 0; i < MatchRules::kGuardFrames; ++i) m.frame();
    return m;
}

TEST(MatchGuess, KeysWaitForTheGuardOfTwentyFrames) {
    MatchRules m;
    m.start(makeWordForms("ovo", accents()).key);
    for (int i = 0; i < 19; ++i) m.frame();
    EXPECT_EQ(m.guess(key('o')), GuessOutcome::Refused);
    // A refused key leaves no trace: the player has not acted, and the same "o" is still free to
    // hit one frame later.
    EXPECT_FALSE(m.acted());
    m.frame();
    EXPECT_EQ(m.guess(key('o')), GuessOutcome::Hit);
}

TEST(MatchGuess, OneGuessRevealsEveryOccurrenceAndMissesCount) {
    MatchRules m = ready("banana");
    EXPECT_EQ(m.guess(key('a')), GuessOutcome::Hit);
    EXPECT_EQ(m.keyLook(key('a')), KeyLook::Aceso);
    // banana has "a" at 1, 3 and 5, so a single guess opens all three and leaves b and n hidden.
    for (int i : {1, 3, 5}) EXPECT_TRUE(m.revealed(i));
    for (int i : {0, 2, 4}) EXPECT_FALSE(m.revealed(i));
    EXPECT_EQ(m.guess(key('a')), GuessOutcome::Refused);  // a used key stays used
    EXPECT_EQ(m.guess(key('z')), GuessOutcome::Miss);
    EXPECT_EQ(m.keyLook(key('z')), KeyLook::Apagado);
    EXPECT_EQ(m.misses(), 1);
    // The character's frame is one more than the misses: 1 at the start, 2 after this miss, 7
    // after the sixth.
    EXPECT_EQ(m.characterFrame(), 2);
    EXPECT_TRUE(m.acted());
    EXPECT_FALSE(m.canLeaveByBack());
}

TEST(MatchGuess, SpacesAndHyphensNeedNoGuessAndAccentsFoldToTheirKey) {
    MatchRules m = ready("pão-de açúcar");
    // Slot 3 is the hyphen and slot 6 the space; both are open before any key is pressed.
    EXPECT_TRUE(m.revealed(3));
    EXPECT_TRUE(m.revealed(6));
    EXPECT_EQ(m.guess(key('a')), GuessOutcome::Hit);
    // Slot 1 is "ã", while 7 and 11 are plain "a"; the one A key opens them together.
    for (int i : {1, 7, 11}) EXPECT_TRUE(m.revealed(i)) << i;
    EXPECT_EQ(m.guess(key('u')), GuessOutcome::Hit);
    EXPECT_TRUE(m.revealed(9));
}

TEST(MatchGuess, ALetterNoGroupHoldsIsLeftToTheWordItem) {
    // No word of this table holds an "ò", so no key reveals it.
    MatchRules m = ready("dò");
    // The table has no group for "ò", so the key form keeps the character itself. It equals no
    // key's letter, which is why "o" counts as a miss on the next line.
    EXPECT_EQ(m.keyForm()[1], "ò");
    EXPECT_EQ(m.guess(key('o')), GuessOutcome::Miss);
    EXPECT_EQ(m.guess(key('d')), GuessOutcome::Hit);
    // Slot 1 is still hidden, so the match is not over although every letter that has a key was
    // found.
    EXPECT_FALSE(m.frame());
    m.useRevealWord();
    EXPECT_TRUE(m.frame());
    EXPECT_TRUE(m.won());
}

TEST(MatchEnd, WonClosesAfter2000AndLosesAfter2500) {
    MatchRules won = ready("ovo");
    won.guess(key('o'));
    won.guess(key('x'));
    // The end is noticed in frame(), not in guess(). With "v" still hidden it returns false, and
    // after the last letter it returns true.
    EXPECT_FALSE(won.frame());
    won.guess(key('v'));
    EXPECT_TRUE(won.frame());
    EXPECT_TRUE(won.won());
    EXPECT_EQ(won.misses(), 1);
    EXPECT_DOUBLE_EQ(won.closeDelayMs(), 2000);
    EXPECT_TRUE(won.overlay());
    EXPECT_TRUE(won.countdownPaused());
    EXPECT_FLOAT_EQ(won.countdownAlpha(), 0.3f);
    // The true result starts the closing, so it must come once; a second one would book the match
    // again.
    EXPECT_FALSE(won.frame());  // finishes once
    EXPECT_EQ(won.guess(key('q')), GuessOutcome::Refused);

    MatchRules lost = ready("ovo");
    for (char c : std::string("abcdef")) lost.guess(key(c));
    EXPECT_EQ(lost.misses(), 6);
    // The sixth miss already blocks the keys, before frame() has reported the loss.
    EXPECT_EQ(lost.guess(key('o')), GuessOutcome::Refused);
    EXPECT_TRUE(lost.frame());
    EXPECT_FALSE(lost.won());
    EXPECT_EQ(lost.characterFrame(), 7);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lost.revealed(i));  // all letters appear
    EXPECT_DOUBLE_EQ(lost.closeDelayMs(), 2500);
}

TEST(MatchClock, TimeOutRevealsTheWordAndLoses) {
    MatchRules m = ready("ovo");
    EXPECT_EQ(m.remaining(), 0);  // before the first tick
    // The limit is 60 seconds and s ticks leave 60 - s, so 59 ticks leave 1 and the sixtieth times
    // out.
    for (int s = 1; s < 60; ++s) EXPECT_FALSE(m.tick().timedOut);
    EXPECT_EQ(m.remaining(), 1);
    EXPECT_TRUE(m.blinking());
    EXPECT_TRUE(m.tick().timedOut);
    EXPECT_EQ(m.remaining(), 0);
    // The tick that times out does not count as a played second: elapsed stays at 59 although
    // nothing remains.
    EXPECT_EQ(m.elapsed(), 59);
    // A timeout fills the misses up to six, so the next frame() ends it as an ordinary loss. The
    // word's keys light up as if they had been guessed.
    EXPECT_EQ(m.misses(), 6);
    EXPECT_EQ(m.keyLook(key('o')), KeyLook::Aceso);
    EXPECT_EQ(m.keyLook(key('v')), KeyLook::Aceso);
    EXPECT_TRUE(m.frame());
    EXPECT_FALSE(m.won());
    EXPECT_FALSE(m.blinking());
    // Nobody guessed, so back still leaves during the closing pause.
    EXPECT_TRUE(m.canLeaveByBack());
}

TEST(MatchClock, BlinksInTheLastTenSecondsAndTenMoreSecondsStopsIt) {
    MatchRules m = ready("ovo");
    // After 49 ticks 11 seconds remain, one too many to blink; the fiftieth leaves 10 and starts
    // it.
    for (int s = 0; s < 49; ++s) m.tick();
    EXPECT_FALSE(m.blinking());
    m.tick();
    EXPECT_EQ(m.remaining(), 10);
    EXPECT_TRUE(m.blinking());
    for (int f = 0; f < 10; ++f) m.frame();
    EXPECT_FLOAT_EQ(m.countdownAlpha(), 1.f);
    m.frame();
    EXPECT_FLOAT_EQ(m.countdownAlpha(), 0.3f);  // every 11th frame it flips
    for (int s = 0; s < 5; ++s) m.tick();
    EXPECT_EQ(m.remaining(), 5);
    // The item raises the limit from 60 to 70 and sets the guard back to 0, so keys are refused
    // again for a while. After 55 ticks 5 seconds remained; the next tick makes it 70 - 56 = 14,
    // which is above 10 and ends the blinking.
    m.useExtraTime();
    EXPECT_EQ(m.limit(), 70);
    EXPECT_EQ(m.guard(), 0);
    EXPECT_EQ(m.guess(key('o')), GuessOutcome::Refused);  // the guard counts again
    m.tick();
    EXPECT_EQ(m.remaining(), 14);
    EXPECT_FALSE(m.blinking());
    EXPECT_FLOAT_EQ(m.countdownAlpha(), 1.f);  // not left dimmed
}

TEST(MatchItems, RevealWordWinsWithItsMissesAndTheLongPause) {
    MatchRules m = ready("ovo");
    m.guess(key('a'));
    m.guess(key('b'));
    m.tick();
    // The argument is the number of items in stock, so none left means it cannot be used. Once the
    // whole word is shown, even a stock of 5 is turned down.
    ASSERT_TRUE(m.canUseItem(1));
    EXPECT_FALSE(m.canUseItem(0));
    m.useRevealWord();
    EXPECT_TRUE(m.wholeWord());
    EXPECT_FALSE(m.canUseItem(5));  // no item after the whole word
    EXPECT_TRUE(m.frame());
    EXPECT_TRUE(m.won());
    EXPECT_EQ(m.misses(), 2);
    // The delay follows the item, not the result: this match is won, yet it closes after 2500 like
    // a loss, not after 2000.
    EXPECT_DOUBLE_EQ(m.closeDelayMs(), 2500);

    MatchRules untouched = ready("ovo");
    untouched.useRevealWord();
    EXPECT_FALSE(untouched.acted());  // the word item alone does not hold the player
    EXPECT_TRUE(untouched.canLeaveByBack());
}

TEST(MatchItems, LetterModeRevealsTheTouchedLetterOnce) {
    MatchRules m = ready("banana");
    m.useRevealLetter();
    EXPECT_EQ(m.mode(), InputMode::Letter);
    // Choosing the letter item counts as acting before a letter is picked, unlike the word item.
    EXPECT_TRUE(m.acted());
    EXPECT_FALSE(m.canUseItem(3));
    EXPECT_EQ(m.guess(key('b')), GuessOutcome::Refused);  // keys wait for the choice
    // Hidden slots blink between the two looks.
    EXPECT_FALSE(m.showsNull(0));
    // The look changes on the eleventh frame, the same rhythm as the countdown. It is a look only:
    // the slot stays hidden.
    for (int f = 0; f < 11; ++f) m.frame();
    EXPECT_TRUE(m.showsNull(0));
    EXPECT_FALSE(m.revealed(0));
    // Slot 2 of banana is "n", so its twin at 4 opens too and the N key lights up, just as a guess
    // would do it.
    EXPECT_TRUE(m.pickSlot(2));
    EXPECT_TRUE(m.revealed(2));
    EXPECT_TRUE(m.revealed(4));
    EXPECT_EQ(m.keyLook(key('n')), KeyLook::Aceso);
    EXPECT_EQ(m.mode(), InputMode::Keyboard);
    EXPECT_FALSE(m.showsNull(0));  // back to "trace"
    EXPECT_FALSE(m.pickSlot(0));   // only in letter mode

    m.useRevealLetter();
    // Picking an open slot still returns true and ends letter mode, so the caller must count the
    // item as used.
    EXPECT_TRUE(m.pickSlot(2));  // an already revealed slot spends the item for nothing
    EXPECT_FALSE(m.revealed(0));
    EXPECT_EQ(m.mode(), InputMode::Keyboard);
}

TEST(MatchHelp, PanelPausesTheClockAndHoldsBack) {
    MatchRules m = ready("ovo");
    EXPECT_TRUE(m.canLeaveByBack());
    ASSERT_TRUE(m.canToggleHelp());
    m.toggleHelp();
    EXPECT_EQ(m.mode(), InputMode::Box);
    EXPECT_TRUE(m.overlay());
    EXPECT_TRUE(m.countdownPaused());
    // The target is the position the panel should move to: 0 while open, -1100 when closed.
    EXPECT_FLOAT_EQ(m.panelTarget(), 0.f);
    EXPECT_FALSE(m.canLeaveByBack());
    EXPECT_EQ(m.guess(key('o')), GuessOutcome::Refused);
    m.toggleHelp();
    EXPECT_EQ(m.mode(), InputMode::Keyboard);
    EXPECT_FALSE(m.overlay());
    EXPECT_FALSE(m.countdownPaused());
    EXPECT_FLOAT_EQ(m.panelTarget(), -1100.f);

    // Opening the panel drops a pending letter choice; items still work from it.
    m.useRevealLetter();
    m.toggleHelp();
    EXPECT_EQ(m.mode(), InputMode::Box);
    // The item closes the panel and returns to the keyboard. The letter choice that was pending
    // before the panel opened does not come back.
    m.useExtraTime();
    EXPECT_EQ(m.mode(), InputMode::Keyboard);
    EXPECT_FALSE(m.overlay());

    MatchRules done = ready("ovo");
    done.useRevealWord();
    EXPECT_FALSE(done.canToggleHelp());
}

TEST(MatchItems, TenMoreSecondsDuringTheClosingPauseRunsTheClockAgain) {
    MatchRules m = ready("ovo");
    m.guess(key('o'));
    m.guess(key('v'));
    ASSERT_TRUE(m.frame());
    EXPECT_TRUE(m.countdownPaused());
    ASSERT_TRUE(m.canUseItem(1));
    // The win has paused the countdown, and the extra seconds start it again. The match remains
    // finished, so frame() must not report a second end.
    m.useExtraTime();
    EXPECT_FALSE(m.countdownPaused());
    EXPECT_FALSE(m.frame());  // still finished once
}

}  // namespace
}  // namespace hangman
