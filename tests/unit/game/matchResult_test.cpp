/*
 * Checks what follows a match: the coins paid, the progress towards the next level and the screen
 * that comes next. Level progress takes its target from a table of level ranges, adds the win to
 * the count and raises the level when the two are equal. The continue choice combines the lives
 * left with the marks of the category's words.
 */
#include "rules/matchResult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

using namespace hangman;
using nlohmann::json;

// The reward is (40 - 7 x misses) x (seconds / 10, rounded), with a minimum of 5. One miss and 35
// seconds give 33 x 4 = 132, because 3.5 rounds up to 4.
TEST(MatchReward, FollowsMissesAndTensOfSecondsLeft) {
    struct Case {
        int erro;
        double timer;
        int coins;
    };
    const Case cases[] = {
        {0, 47, 200},                // 47 / 10 rounds to 5
        {3, 12, 19},                 // (40 - 21) x 1
        {2, 4, 5},                   // 26 x 0 is raised to the minimum
        {0, 25, 120},                // a half rounds up
        {0, 15, 80},  {0, 0, 5},     // won before the first tick
        {5, 60, 30},  {1, 35, 132},  // 33 x 4
        {0, 70, 280},                // ten more seconds can pass 60
        {5, 9, 5},                   // exactly 5 stays 5
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchReward(c.erro, c.timer), c.coins)
            << c.erro << " misses, " << c.timer << " s";
}

TEST(MatchReward, OddTimersPayTheMinimum) {
    EXPECT_EQ(matchReward(0, -30), 5);
    EXPECT_EQ(matchReward(0, std::numeric_limits<double>::quiet_NaN()), 5);
    EXPECT_EQ(matchReward(0, std::numeric_limits<double>::infinity()), 5);
    // Six misses make the first factor 40 - 42 = -2, so the product is -12 before the minimum
    // applies.
    EXPECT_EQ(matchReward(6, 60), 5);  // a negative product is still the minimum
}

namespace {
// Number and text cells mixed, as the shipped table has them.
const json kTable = json::parse(R"({"level": [
    {"start": 0, "ended": 4, "palavras": 5},
    {"start": "5", "ended": "9", "palavras": "6"},
    {"start": 8, "ended": 9, "palavras": 9},
    {"start": "x", "ended": 12, "palavras": 3}
]})");
}  // namespace

TEST(LevelProgress, TheWinThatMeetsTheTargetRaisesTheLevel) {
    // The fields are the level, the wins counted in it and the target. Here 4 + 1 meets 5, so the
    // level goes up and the count restarts.
    Level level{0, 4, 5};
    EXPECT_TRUE(bookLevelProgress(level, kTable));
    EXPECT_EQ(level.id, 1);
    EXPECT_EQ(level.count, 0);
    EXPECT_EQ(level.destino, 5);  // kept for the level-up screen's line

    Level early{0, 2, 5};
    EXPECT_FALSE(bookLevelProgress(early, kTable));
    EXPECT_EQ(early.count, 3);
    EXPECT_EQ(early.id, 0);
}

TEST(LevelProgress, TargetComesFromTheTableForTheCurrentLevel) {
    struct Case {
        int id;
        int previous;
        int target;
    };
    // Level 9 lies in both 5 to 9 and 8 to 9, and the later record decides. Level 11 is below the
    // last record's end, but that record's start is "x", so it is passed over and 7 stays.
    const Case cases[] = {
        {5, 5, 6},   // text cells read as numbers
        {9, 5, 9},   // the last matching record wins
        {11, 7, 7},  // a level no usable record covers keeps the previous target
        {-1, 4, 4},
    };
    for (const auto& c : cases) {
        Level level{c.id, 0, c.previous};
        bookLevelProgress(level, kTable);
        EXPECT_EQ(level.destino, c.target) << "level " << c.id;
        EXPECT_EQ(level.count, 1);
    }
}

TEST(LevelProgress, ACountPastTheTargetIsNeverMet) {
    // The count goes 8, 9, 10 and the target is 5. Only an exact match raises the level, so a
    // count already beyond the target keeps growing.
    Level level{0, 7, 5};
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bookLevelProgress(level, kTable));
    EXPECT_EQ(level.count, 10);
    EXPECT_EQ(level.id, 0);
}

TEST(LevelProgress, DamagedTableKeepsTheTarget) {
    for (const json& table :
         {json(), json::array(), json{{"level", 3}}, json{{"level", {1, "a"}}}}) {
        // The count becomes 4, so the level can rise only if the earlier target of 4 was kept.
        Level level{0, 3, 4};
        EXPECT_TRUE(bookLevelProgress(level, table)) << table.dump();
        EXPECT_EQ(level.id, 1);
    }
}

TEST(LevelProgress, ShippedTable) {
    // Reads the game's real data file from the source tree, so a change to its ranges or targets
    // has to be repeated in the list below.
    std::ifstream in(std::string(QUENDO_SOURCE_DIR) + "/data/json/level.json");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    const json table = json::parse(text.str());
    const std::pair<int, int> targets[] = {{0, 5}, {7, 6}, {17, 8}, {75, 20}, {100, 25}, {500, 30}};
    for (const auto& [id, target] : targets) {
        Level level{id, 0, 5};
        bookLevelProgress(level, table);
        EXPECT_EQ(level.destino, target) << "level " << id;
    }
}

TEST(ContinueChoice, LivesAndCompletionPickTheNextScreen) {
    struct Case {
        int life;
        std::vector<int> marks;
        const char* scene;
    };
    // Lives are looked at first: with none left the answer is the category screen, even if every
    // word is solved.
    const Case cases[] = {
        {3, {1, 0, 1}, "gamePlay"},
        {1, {1, 2, 1}, "gameClearCategory"},  // any non-zero mark is solved
        {0, {1, 0, 1}, "gameCategory"},
        {0, {1, 1, 1}, "gameCategory"},
        {-1, {0}, "gameCategory"},
        {6, {0, 0}, "gamePlay"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(continueScene(c.life, categoryComplete(c.marks)), c.scene)
            << c.life << " lives, " << json(c.marks).dump();
}
