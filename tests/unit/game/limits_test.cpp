// Saved values and the clock can hold anything: every counter read from them stops at the
// ends of its type instead of wrapping round (signed overflow is undefined behaviour).
#include <gtest/gtest.h>

#include <limits>

#include "rules/functions.h"
#include "rules/matchResult.h"
#include "rules/matchRules.h"
#include "rules/shopRules.h"
#include "state/content.h"
#include "state/gameData.h"

using namespace hangman;
using nlohmann::json;

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
}  // namespace

TEST(Limits, SaturatedSums) {
    EXPECT_EQ(addSaturated(kMax, 1), kMax);
    EXPECT_EQ(addSaturated(kMin, -1), kMin);
    EXPECT_EQ(addSaturated(5, kMax64), kMax);
    EXPECT_EQ(addSaturated(5, kMin64), kMin);
    EXPECT_EQ(addSaturated(-3, 10), 7);
    EXPECT_EQ(subSaturated(kMax64, -1), kMax64);
    EXPECT_EQ(subSaturated(kMin64, 1), kMin64);
    EXPECT_EQ(subSaturated(10, 3), 7);
}

TEST(Limits, CountersAtTheTopOfIntStayThere) {
    GameData d;
    d.oneWord = kMax;
    d.money = kMax;
    applyShopPurchase(d, 1);  // stock + 1
    EXPECT_EQ(d.oneWord, kMax);
    d.allWord = kMax;
    applyShopVideoGrant(d, 2);  // the video grant
    EXPECT_EQ(d.allWord, kMax);
    // The reminder delay of a life count far below zero.
    EXPECT_EQ(lifeReminderDelay(12, 5, kMin), std::to_string(12 * (5 - std::int64_t{kMin})) + "M");

    int streak = kMax, life = 3;
    updateWinStreak(true, streak, 10, life);
    EXPECT_EQ(streak, kMax);

    Level level{kMax, kMax, 5};
    bookLevelProgress(level, json::object());
    EXPECT_EQ(level.count, kMax);
    Level top{kMax, 4, 5};
    EXPECT_TRUE(bookLevelProgress(top, json::object()));
    EXPECT_EQ(top.id, kMax);
}

TEST(Limits, LifeCheckWithAnExtremeClock) {
    struct Case {
        std::int64_t timerRecover, now;
    };
    for (const Case c : {Case{kMin64, kMax64}, Case{kMax64, kMin64},
                         Case{-9'000'000'000'000'000'000, 1772452800}, Case{0, kMax64}}) {
        const LifeCheck r = CheckNewLife(c.timerRecover, 2, 5, 12, c.now);
        EXPECT_GE(r.life, 2) << c.timerRecover << " " << c.now;
        EXPECT_LE(r.life, 5);
    }
    EXPECT_EQ(CheckNewLife(kMin64, 2, 5, 12, kMax64).life, 5);
    EXPECT_EQ(CheckNewLife(kMax64, 2, 5, 12, kMin64).remaining, kMax64);
}

TEST(Limits, HugeTableAndSavedNumbersAreClampedWhereRead) {
    const json table = {{"level", {{{"start", 0}, {"ended", 9}, {"palavras", 1e308}}}}};
    EXPECT_EQ(levelTarget(table, 3, 5), kMax);
    const json negative = {{"level", {{{"start", 0}, {"ended", 9}, {"palavras", "-1e308"}}}}};
    EXPECT_EQ(levelTarget(negative, 3, 5), kMin);

    // Stored counts keep their value up to the ends of int; past them they are no count.
    GameData d;
    assignFromJson(d, {{"countRating", kMax}, {"money", 1e300}, {"life", kMin}});
    EXPECT_EQ(d.countRating, kMax);
    EXPECT_EQ(d.money, 200);
    EXPECT_EQ(d.life, kMin);
}
