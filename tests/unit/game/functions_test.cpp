/*
 * Tests the free helper functions: life recovery over time, counter texts, easing steps, seeded
 * random numbers, text utilities and version comparison. Time and randomness are passed in as
 * arguments, so the results are repeatable without a clock or a global generator. Several tests
 * pin edge behaviour that callers may lean on, such as rounding direction, how many draws a random
 * number takes and what happens on empty or oversized input.
 */
#include "rules/functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace hangman;

// One row for CheckNewLife. PrintTo makes the test library show the row's name instead of its raw
// bytes.
struct LifeCase {
    const char* name;
    std::int64_t start;
    int life;
    std::int64_t now;
    std::int64_t expectStart;
    int expectLife;
    bool changed;
    std::int64_t remaining;
    bool noLife;
    friend void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }
};

class LifeRecovery : public ::testing::TestWithParam<LifeCase> {};

TEST_P(LifeRecovery, Table) {
    const auto& c = GetParam();
    // Five is the life limit and 12 the minutes per life, so one life takes 720 seconds.
    const LifeCheck r = CheckNewLife(c.start, c.life, 5, 12, c.now);
    EXPECT_EQ(r.timerRecover, c.expectStart);
    EXPECT_EQ(r.life, c.expectLife);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(r.remaining, c.remaining);
    EXPECT_EQ(r.noLife, c.noLife);
}

constexpr std::int64_t T = 1'700'000'000;
// remaining is old start + 720 - now, and so goes negative once a life is overdue. After 1800
// seconds two whole lives are due, 3 + 2 = 5; after 3600 five are due, but 2 + 5 is capped at 5.
// Lives above the limit are kept. While no life is due the start stays at T, or waiting would
// begin again at every check; a clock set back an hour just lengthens the wait to 720 + 3600 =
// 4320.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeRecovery,
    ::testing::Values(LifeCase{"full", T, 5, T + 100, T + 100, 5, false, 620, false},
                      LifeCase{"thirtyMinutes", T, 3, T + 1800, T + 1800, 5, true, -1080, false},
                      LifeCase{"oneHourCapped", T, 2, T + 3600, T + 3600, 5, true, -2880, false},
                      LifeCase{"emptyWaiting", T, 0, T + 300, T, 0, false, 420, true},
                      LifeCase{"emptyExactlyOne", T, 0, T + 720, T + 720, 1, true, 0, false},
                      LifeCase{"bonusLives", T, 7, T + 50, T + 50, 7, false, 670, false},
                      LifeCase{"damagedStart", 0, 2, T, T, 5, true, 720 - T, false},
                      LifeCase{"clockBack", T, 0, T - 3600, T, 0, false, 4320, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LifeTexts, CounterAndCountdown) {
    EXPECT_EQ(livesText(5), "05");
    EXPECT_EQ(livesText(0), "00");
    // The zero is put in front whatever the length, so two digits become three.
    EXPECT_EQ(livesText(12), "012");
    EXPECT_EQ(countdownText(720), "12:00");
    EXPECT_EQ(countdownText(65), "01:05");
    EXPECT_EQ(countdownText(9), "00:09");
    // Minutes do not roll over into hours; this is the wait of the clockBack row.
    EXPECT_EQ(countdownText(4320), "72:00");
}

TEST(Easy, RoundsUpTowardsTheTarget) {
    // The step is the distance divided by the last argument, rounded up: -100 / 8 = -12.5 gives
    // -12, and 5 / 8 gives 1.
    EXPECT_EQ(easy(0, 100, 8), -12);
    EXPECT_EQ(easy(100, 95, 8), 1);
    EXPECT_EQ(easy(0, 5, 8), 0);
    EXPECT_EQ(easy(7, 7, 8), 0);
    // A glide towards a smaller value comes to rest short of it.
    double x = 0;
    // At -628 the step is -12 / 12 = -1, but at -629 it is -11 / 12, which rounds up to 0, so x
    // stops 11 short of -640.
    for (int i = 0; i < 500; ++i) x += easy(-640, x, 12);
    EXPECT_EQ(x, -629);
}

TEST(RandomInt, SameNumbersForASeedWithAnyStandardLibrary) {
    // Worked out by hand from the generator's defined output; a library's own distribution
    // may give others.
    const struct {
        unsigned seed;
        int low, high;
        std::vector<int> expected;
    } cases[] = {
        {3, 1, 6, {4, 1, 5, 6, 2, 1, 4, 4, 6, 3, 6, 1}},
        {42, 0, 99, {37, 79, 95, 18, 73, 77, 59, 59}},
        {7, 2, 4, {2, 2, 4, 2, 3, 4, 4, 3}},
        // A range this wide rejects some draws: six numbers take nine.
        {9,
         -1500000000,
         1500000000,
         {-1468877526, -406616922, 5623786, -2608903, -1098511402, -1073666724}},
        {1, INT_MIN, INT_MAX, {-356387803, 2135392491, 946286476}},
    };
    // The full int range in the last row has 2^32 values, one more than 32 bits can count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        std::mt19937 rng(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            got.push_back(RandomInt(rng, c.low, c.high));
        EXPECT_EQ(got, c.expected);
    }
    // The reference generator skips nine outputs; if the next ones agree, the six numbers took
    // exactly nine draws. The range has 3,000,000,001 values and fits only once into the 2^32
    // possible outputs, so the rest are redrawn.
    std::mt19937 rng(9), reference(9);
    for (int i = 0; i < 6; ++i) RandomInt(rng, -1500000000, 1500000000);
    reference.discard(9);
    EXPECT_EQ(rng(), reference());
}

TEST(RandomInt, OneValueDrawsNothing) {
    std::mt19937 rng(5), reference(5);
    EXPECT_EQ(RandomInt(rng, 4, 4), 4);
    EXPECT_EQ(RandomInt(rng, 4, 3), 4);  // an empty range gives its low end
    // Equal next outputs show that neither call advanced the generator.
    EXPECT_EQ(rng(), reference());
}

TEST(EffectRandom, PicksFromTheGivenNumbers) {
    std::mt19937 rng(7);
    std::set<std::string> seen;
    // 200 picks make it practically certain that both 13 and 14 turn up.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(EffectRandom(rng, {1}), "fade");
        seen.insert(EffectRandom(rng, {13, 14}));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"fromRight", "fromLeft"}));
    std::set<std::string> all;
    // Without a list the pick runs over the full set, which holds 20 different names.
    for (int i = 0; i < 2000; ++i) all.insert(EffectRandom(rng));
    EXPECT_EQ(all.size(), 20u);
}

TEST(TextHelpers, ExplodeCapitaliseReplace) {
    EXPECT_EQ(explode("1.2.3", '.'), (std::vector<std::string>{"1", "2", "3"}));
    // Empty pieces are dropped, so two separators in a row act as one.
    EXPECT_EQ(explode("1..2", '.'), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(explode("a:b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(explode("").empty());
    EXPECT_EQ(Captilization("animais"), "Animais");
    // Only a plain ASCII first letter is raised; the first byte of "á" is left alone, so the UTF-8
    // text stays intact.
    EXPECT_EQ(Captilization("água"), "água");
    EXPECT_EQ(Captilization("1abc"), "1abc");
    EXPECT_EQ(Captilization(""), "");
    // All occurrences are replaced, not just the first.
    EXPECT_EQ(Replace("Win <@PRIZE> coins, <@PRIZE>!", "<@PRIZE>", "50"), "Win 50 coins, 50!");
    EXPECT_EQ(Replace("8H", "H", ""), "8");
}

TEST(Versions, CompareByNumericComponents) {
    // As text "3.10" would sort before "3.8"; as numbers 10 is greater than 8.
    EXPECT_GT(compareVersions("3.10", "3.8"), 0);
    EXPECT_LT(compareVersions("3.8", "3.10"), 0);
    EXPECT_EQ(compareVersions("3.8", "3.8"), 0);
    // Missing components count as zero.
    EXPECT_EQ(compareVersions("3.8", "3.8.0"), 0);
    EXPECT_LT(compareVersions("", "3.8"), 0);
    EXPECT_GT(compareVersions("4", "3.99"), 0);
    EXPECT_GT(compareVersions("10.0", "9.9"), 0);
    // This component does not fit in 64 bits, yet it must still compare as large.
    EXPECT_GT(compareVersions("99999999999999999999.1", "3.8"), 0);
}
