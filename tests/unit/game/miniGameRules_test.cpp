/*
 * Checks the mini game: the lobby's prizes, the reading of its letter table, and the race itself.
 * In the race guess() takes keys, tick() runs the word's clock and frame() moves everything else,
 * returning what happened in that step: a word's end, coins, a milestone, a life. The Race fixture
 * starts a word and runs the input guard before each test. Word ends show up in frame(), so its
 * type() helper runs one after every key.
 */
#include "rules/miniGameRules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rules/matchRules.h"

namespace hangman {
namespace {

// --- Lobby --------------------------------------------------------------------------------

TEST(MiniLobby, CheckpointIsTheWholeHundredsCappedAtTen) {
    // The distance is divided by 100 and cut down, then held between 0 and 10: 399 gives 3, 1400
    // gives 10 and -5 gives 0.
    const std::pair<double, int> cases[] = {{0, 0},   {99, 0},    {100, 1},   {399, 3},
                                            {999, 9}, {1000, 10}, {1400, 10}, {-5, 0}};
    for (const auto& [km, c] : cases) EXPECT_EQ(checkpointOf(km), c) << km;
}

// A prize is due when the checkpoint reached is above the last one paid, and it is 50 coins times
// its number: 520 km with 3 already paid gives 5 x 50 = 250.
TEST(MiniLobby, PrizePaysTheHighestNewCheckpointOnce) {
    struct Case {
        double best, last;
        int checkpoint, coins;  // 0 coins: no prize
    };
    const Case cases[] = {
        {0, 0, 0, 0},                      // a new player
        {100, 0, 1, 50},  {100, 1, 0, 0},  // already paid
        {350, 0, 3, 150},                  // skipped checkpoints are not paid separately
        {520, 3, 5, 250}, {1000, 9, 10, 500}, {1000, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        const auto prize = checkpointPrize(c.best, c.last);
        ASSERT_EQ(prize.has_value(), c.coins > 0);
        // Without a prize there is nothing to read, and dereferencing the empty optional would be
        // undefined.
        if (!prize) continue;
        EXPECT_EQ(prize->checkpoint, c.checkpoint);
        EXPECT_EQ(prize->coins, c.coins);
    }
    EXPECT_EQ(kmText(250), "250\u00a0Kms");  // no line break inside
    EXPECT_EQ(kmText(0), "0\u00a0Kms");
}

// --- Letter table -------------------------------------------------------------------------

TEST(MiniLetterTable, FoldsAccentsOfBothCasesAndShowsAccentedCapitals) {
    // The table has three parts that run in parallel: small accented letters, their capitals, and
    // the plain letter for each group. "ã" is third in the first group, so it is shown as "Ã" and
    // guessed as "A".
    const auto table = nlohmann::json::parse(R"([
        [["à", "á", "ã"], ["ç"]],
        [["À", "Á", "Ã"], ["Ç"]],
        [["a"], ["c"]]
    ])");
    const SpecialKeys keys = letterTableKeys(table);
    ASSERT_EQ(keys.groups.size(), 2u);
    const WordForms forms = makeWordForms("Ação Ç-x", keys);
    EXPECT_EQ(forms.key, (std::vector<std::string>{"A", "C", "A", "O", " ", "C", "-", "X"}));
    EXPECT_EQ(forms.display, (std::vector<std::string>{"A", "Ç", "Ã", "O", " ", "Ç", "-", "X"}));

    // These are null, an object instead of a list, a table without its third part, and a group
    // with no plain letter. Each gives an empty result instead of an exception.
    for (const char* bad : {"null", "{}", "[[], []]", R"([[["é"]], [["É"]], [[]]])"})
        EXPECT_TRUE(letterTableKeys(nlohmann::json::parse(bad)).groups.empty()) << bad;
}

// --- Race ---------------------------------------------------------------------------------

int key(char letter) {
    return keyIndexOf(letter);
}

std::vector<std::string> form(const std::string& word) {
    // The letter table is empty here, so these tests must use words without accents.
    return makeWordForms(word, SpecialKeys{}).key;
}

class Race : public ::testing::Test {
protected:
    void SetUp() override {
        start("ovo");
        // The guard is run once for the whole race. Words started later take keys at once, which
        // driveTo() depends on.
        frames(RaceRules::kGuardFrames);
    }
    void start(const std::string& word) {
        race.startWord(form(word));
        race.tick();  // the first tick runs as the word appears
    }
    // Keeps the result of every step, so a test can count events that last a single frame.
    std::vector<RaceFrame> frames(int n) {
        std::vector<RaceFrame> out;
        for (int i = 0; i < n; ++i) out.push_back(race.frame());
        return out;
    }
    // Types the letters, one frame each; returns the frame of the last one.
    RaceFrame type(const std::string& letters) {
        RaceFrame f;
        for (char c : letters) {
            race.guess(key(c));
            f = race.frame();
        }
        return f;
    }
    void loseWord() {
        RaceFrame f = type("abcdef");
        ASSERT_EQ(f.wordEnd, WordEnd::Lost);
    }

    RaceRules race;
};

TEST(RaceGuard, KeysCountOnlyAfterTwentyFrames) {
    // Uses its own race, because the fixture's would already be past the guard.
    RaceRules race;
    race.startWord(form("ovo"));
    for (int i = 0; i < RaceRules::kGuardFrames; ++i) {
        EXPECT_EQ(race.guess(key('o')), GuessOutcome::Refused) << i;
        race.frame();
    }
    EXPECT_EQ(race.guess(key('o')), GuessOutcome::Hit);
    EXPECT_EQ(race.guess(key('o')), GuessOutcome::Refused);  // a key is taken once
}

TEST_F(Race, SolvedWordWithoutMistakesAddsLettersAndWordAndPaysTwoCoins) {
    // start() has already ticked once, so 59 of the 60 seconds are left.
    EXPECT_EQ(race.secondsLeft(), 59);
    type("o");
    EXPECT_EQ(race.km(), 2);
    const RaceFrame f = type("v");
    EXPECT_EQ(f.wordEnd, WordEnd::Solved);
    EXPECT_EQ(f.coins, 2);
    EXPECT_FALSE(f.runOver);
    // "ovo" has two distinct letters, so the sum is 2 + 2 + 10 = 14; the second "o" adds nothing.
    EXPECT_EQ(race.km(), 14);  // 2 per distinct letter, 10 for the word
    EXPECT_EQ(race.lives(), 5);
    EXPECT_EQ(race.turboType(), 2);
    EXPECT_EQ(race.guess(key('x')), GuessOutcome::Refused);  // the word is over
    // The shark never left its start and is back idle there.
    frames(2);
    EXPECT_EQ(race.sharkMode(), SharkMode::Idle);
    EXPECT_FLOAT_EQ(race.sharkX(), RaceRules::kSharkStartX);
    // The end is handled once per word.
    for (const auto& later : frames(10)) EXPECT_EQ(later.wordEnd, WordEnd::None);
}

TEST_F(Race, SixWrongLettersCostALifeAndTheSharkHits) {
    type("abcde");
    EXPECT_EQ(race.sharkMode(), SharkMode::Idle);
    // Each miss moves the shark one nudge closer while it is still idle; the sixth turns this into
    // an attack.
    EXPECT_FLOAT_EQ(race.sharkX(), RaceRules::kSharkStartX + 5 * RaceRules::kSharkNudge);
    const RaceFrame f = type("f");
    EXPECT_EQ(f.wordEnd, WordEnd::Lost);
    EXPECT_EQ(race.lives(), 4);
    EXPECT_EQ(race.sharkMode(), SharkMode::Attacking);
    int hits = 0, ends = 0;
    // The 120 frames are enough for the whole attack. The flags count as 0 or 1, so the sums show
    // that the hit starts and ends exactly once.
    for (const auto& g : frames(120)) {
        hits += g.hitStarted;
        ends += g.hitEnded;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(race.swirl());
    EXPECT_EQ(race.sharkMode(), SharkMode::Idle);
    EXPECT_EQ(race.sharkNudges(), 0);
    EXPECT_FLOAT_EQ(race.sharkX(), RaceRules::kSharkStartX);
}

TEST_F(Race, UntouchedWordTimesOutAfterFiftyNineSeconds) {
    // The count starts at 2 because start() made the first tick. That makes 59 ticks in all, and
    // the one after the loop is the sixtieth.
    for (int t = 2; t < RaceRules::kTimeMax; ++t) race.tick();
    EXPECT_EQ(race.secondsLeft(), 1);
    EXPECT_FALSE(race.timeIsOver());
    race.tick();
    EXPECT_EQ(race.secondsLeft(), 0);
    EXPECT_TRUE(race.timeIsOver());
    EXPECT_EQ(race.timeCount(), 59);
    EXPECT_TRUE(race.revealed(0) && race.revealed(1) && race.revealed(2));
    EXPECT_EQ(race.keyLook(key('o')), KeyLook::Aceso);
    EXPECT_EQ(race.keyLook(key('v')), KeyLook::Aceso);
    EXPECT_EQ(race.keyLook(key('a')), KeyLook::Nulo);
    // The tick reveals the word and lights its keys, but the life is taken here, when the frame
    // handles the end.
    const RaceFrame f = race.frame();
    EXPECT_EQ(f.wordEnd, WordEnd::TimedOut);  // one life, not two
    EXPECT_EQ(race.lives(), 4);
    EXPECT_EQ(race.km(), 0);
    EXPECT_EQ(race.sharkMode(), SharkMode::Attacking);
    EXPECT_EQ(race.sharkDirection(), SharkDirection::Approach);
}

TEST_F(Race, FiveLostWordsEndTheRunAndOnlyABetterDistanceIsTheBest) {
    type("o");
    frames(1);
    // The run starts with 5 lives, so the fifth lost word, w == 4, is the one that ends it.
    for (int w = 0; w < 5; ++w) {
        start("ovo");
        frames(1);
        RaceFrame f = type("abcdef");
        EXPECT_EQ(f.runOver, w == 4) << w;
    }
    EXPECT_EQ(race.lives(), 0);
    double best = 100, last = 7;
    // The run made 2 km. The last distance is written either way, while the best changes, and true
    // is returned, only if it is beaten.
    EXPECT_FALSE(race.record(best, last));
    EXPECT_EQ(best, 100);
    EXPECT_EQ(last, 2);
    best = 0;
    EXPECT_TRUE(race.record(best, last));
    EXPECT_EQ(best, 2);
}

TEST_F(Race, DangerBlinkShowsThirtyFramesThenFifteenHiddenFifteenShown) {
    type("abc");
    EXPECT_TRUE(race.subVisible());
    // The fourth miss starts the blinking; after three the submarine is still steadily visible.
    race.guess(key('d'));
    std::vector<bool> seen;
    for (int i = 0; i < 60; ++i) {
        race.frame();
        seen.push_back(race.subVisible());
    }
    // Entry i is taken after i + 1 frames, so the changes on frames 30, 45 and 60 appear at 29, 44
    // and 59.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i < 29 || (i >= 44 && i < 59)) << i;
}

TEST_F(Race, LetterBoostPushesTheSubmarineAndItDriftsBack) {
    type("o");
    EXPECT_EQ(race.turboType(), 1);
    EXPECT_TRUE(race.boostVisible());
    int steps = 0, sounds = 0;
    // type() has already run one frame of the boost, and these 49 finish it. 49 / 6 gives 8 whole
    // steps.
    for (const auto& f : frames(49)) {
        steps += f.boostStep;
        sounds += f.bubblesSound;
    }
    EXPECT_EQ(race.turboType(), 0);
    EXPECT_FALSE(race.boostVisible());
    EXPECT_EQ(steps, 8);   // every 6th of the 49 counted frames
    EXPECT_EQ(sounds, 2);  // steps 1 and 6
    EXPECT_GT(race.subX(), RaceRules::kSubRestX);
    frames(20);
    EXPECT_FLOAT_EQ(race.subX(), RaceRules::kSubRestX);
}

// Solves "ab" words until the distance is at least `km`; each gives 14.
void driveTo(RaceRules& race, int km, std::vector<RaceFrame>* seen = nullptr) {
    // A word gives 2 + 2 + 10 = 14 km, so the distance usually ends a little past the goal. No
    // guard frames are run between words.
    while (race.km() < km) {
        race.startWord(form("ab"));
        race.tick();
        for (char c : std::string("ab")) {
            race.guess(keyIndexOf(c));
            RaceFrame f = race.frame();
            if (seen) seen->push_back(f);
        }
    }
}

TEST_F(Race, MilestoneShowsTheMarkerAndItsLifeArrivesNinetySevenFramesLater) {
    std::vector<RaceFrame> seen;
    // The eighth word still gets finished, so the recording goes on past the milestone.
    driveTo(race, 100, &seen);  // 7 words make 98 km; the next right letter reaches 100
    std::size_t at = 0;
    while (at < seen.size() && !seen[at].milestone) ++at;
    ASSERT_LT(at, seen.size());
    EXPECT_EQ(seen[at].flagTurnedGreen, 1);
    EXPECT_EQ(race.markerNumber(), 1);
    EXPECT_EQ(race.nextMilestoneValue(), 200);
    // A word without mistakes pays 2 coins plus 2 for each milestone passed: 4 after the first and
    // 22 after the tenth.
    EXPECT_EQ(seen.back().coins, 4);  // the rate rose before the word ended
    EXPECT_TRUE(race.markerVisible());
    // The frames recorded from the milestone on are counted first, its own included, and the loop
    // adds the rest until the life arrives.
    int frames = static_cast<int>(seen.size() - at);
    for (bool arrived = false; !arrived; ++frames) arrived = race.frame().lifeGained;
    EXPECT_EQ(frames, 97);
    EXPECT_EQ(race.lives(), 6);
    EXPECT_FALSE(race.markerVisible());
    EXPECT_FLOAT_EQ(race.markerX(), RaceRules::kMarkerStartX);
    EXPECT_TRUE(race.flagGreen(1));
    EXPECT_FALSE(race.flagGreen(2));
}

TEST_F(Race, DistanceStopsAtOneThousandWhileWordsStillPay) {
    driveTo(race, 1000);
    frames(2);  // the excess goes first, the fill follows a frame later
    EXPECT_EQ(race.km(), 1000);
    EXPECT_FLOAT_EQ(race.fillWidth(), 450);
    // The value is one more than the milestones reached, so it ends at 11 although there are ten
    // flags.
    EXPECT_EQ(race.idFlagControll(), 11);
    race.startWord(form("ab"));
    race.tick();
    const RaceFrame f = type("ab");
    EXPECT_EQ(f.coins, 22);
    frames(1);
    EXPECT_EQ(race.km(), 1000);
    for (int i = 1; i <= kMiniCheckpoints; ++i) EXPECT_TRUE(race.flagGreen(i)) << i;
    EXPECT_EQ(race.flagId(), 10);
}

}  // namespace
}  // namespace hangman
