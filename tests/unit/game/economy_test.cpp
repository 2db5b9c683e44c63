/*
 * Covers rules that work on saved player data: when a full-screen ad is due and whose it is, the
 * text that records which persons are owned, and the reminders to schedule. The ad rule changes
 * the GameData it is given, so its calls build on each other, and the ownership helpers rewrite
 * their string in place. The notification plan only depends on the data as it stands, which is why
 * the test asks again after changing the lives.
 */
#include <gtest/gtest.h>

#include "rules/adCadence.h"
#include "rules/notificationRules.h"
#include "rules/personOwnership.h"
#include "state/gameData.h"

using namespace hangman;

TEST(AdCadence, HouseBannerTakesItsTurns) {
    GameData d;
    std::mt19937 rng(3);
    d.gameExibitionBannerShow = 3;
    std::vector<int> houseTurns;
    int fullScreenAds = 0;
    int requests = 0;
    int firstAdRequest = 0;
    // 56 ads are enough to see the gaps between house banners settle: 2, 3, 4, 7, then 10 each
    // time.
    while (fullScreenAds < 56) {
        ++requests;
        const auto turn = nextInterstitialTurn(d, rng);
        // A None request is counted but shows no ad. With the counter at 3, three of these pass
        // before the ad on request 4.
        if (turn == InterstitialTurn::None) continue;
        if (fullScreenAds == 0) firstAdRequest = requests;
        ++fullScreenAds;
        if (turn == InterstitialTurn::HouseBanner) houseTurns.push_back(fullScreenAds);
        // After an ad the counter is drawn anew from 2 to 4.
        EXPECT_GE(d.gameExibitionBannerShow, 2);
        EXPECT_LE(d.gameExibitionBannerShow, 4);
    }
    EXPECT_EQ(firstAdRequest, 4);
    EXPECT_EQ(houseTurns, (std::vector<int>{2, 5, 9, 16, 26, 36, 46, 56}));
}

TEST(AdCadence, DamagedStepIndexStaysInTheList) {
    GameData d;
    std::mt19937 rng(1);
    // 40 lies past the end of the step list; one call must bring it back to 5 and restart the
    // count at 1 instead of reading outside the list.
    d.zarnBanner.exhibitionCount = 40;
    d.zarnBanner.count = 10;
    EXPECT_EQ(nextInterstitialTurn(d, rng), InterstitialTurn::Network);
    EXPECT_EQ(d.zarnBanner.exhibitionCount, 5);
    EXPECT_EQ(d.zarnBanner.count, 1);
}

TEST(Ownership, DefaultBuyAndSelect) {
    // Character i - 1 stands for person i: 2 is selected, 1 is not bought, 0 is bought but not
    // selected.
    std::string s = "211111";
    EXPECT_EQ(getIdSelectedPerson(s), 1);
    EXPECT_TRUE(personWasBought(s, 1));
    // Person 7 has no character in this six-character text and counts as not bought.
    for (int i = 2; i <= 7; ++i) EXPECT_FALSE(personWasBought(s, i)) << i;
    // Buying past the end lengthens the text and leaves the selection alone.
    markPersonBought(s, 7);
    EXPECT_EQ(s, "2111110");
    EXPECT_EQ(getIdSelectedPerson(s), 1);
    // Selecting also turns the old 2 into 0, so one person at most is selected.
    markPersonSelected(s, 7);
    EXPECT_EQ(s, "0111112");
    EXPECT_EQ(getIdSelectedPerson(s), 7);
    // With no 2 in the text, person 1 is the answer.
    EXPECT_EQ(getIdSelectedPerson("011111"), 1);
    markPersonBought(s, 3);
    markPersonSelected(s, 3);
    EXPECT_EQ(s, "0121110");
}

TEST(Notifications, DelayTexts) {
    EXPECT_EQ(notificationDelaySeconds("1M"), 60);
    EXPECT_EQ(notificationDelaySeconds("8H"), 8 * 3600);
    EXPECT_EQ(notificationDelaySeconds("1D"), 86400);
    EXPECT_EQ(notificationDelaySeconds("3D"), 3 * 86400);
    EXPECT_EQ(notificationDelaySeconds("25M"), 1500);
    // A number without a unit letter gives no delay.
    EXPECT_EQ(notificationDelaySeconds("12"), 0);
}

TEST(Notifications, StandardPlanDependsOnLives) {
    GameData d;
    d.translate["BR"] = {
        {"gameSplash", {{"notifyLife", "L"}, {"notifyAllWord", "W"}, {"notify3days", "C"}}}};
    auto plan = standardNotifications(d, "gameSplash");
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].text, "W");
    EXPECT_EQ(plan[0].payload, (nlohmann::json{{"action", "2words"}, {"value", 2}}));
    EXPECT_EQ(plan[0].delay, "1D");
    EXPECT_EQ(plan[1].payload, (nlohmann::json{{"action", "getCoins"}, {"value", 500}}));
    EXPECT_EQ(plan[1].delay, "3D");
    // One life short of five puts the lives reminder in front, so the other two move up by one
    // index.
    d.life = 4;
    plan = standardNotifications(d, "gameSplash");
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].text, "L");
    EXPECT_EQ(plan[0].payload, (nlohmann::json{{"action", "restoreLifes"}}));
    EXPECT_EQ(plan[0].delay, "8H");
}
