/*
 * Checks the shop's rules as plain functions: one decides what a tap means from coins and stock,
 * others apply a purchase or a video reward to GameData. The cases sit on both sides of each
 * limit, such as 100 and 99 coins for row 1.
 */
#include "rules/shopRules.h"

#include <gtest/gtest.h>

#include "state/gameData.h"

using namespace hangman;

// Row 5 sells lives, and five or more count as full. Full lives win over the coins: with enough
// the answer is LivesFull, and without enough the tap is ignored instead of offering a video.
TEST(ShopRules, TapDecisionByCoinsAndLives) {
    struct Case {
        int row, money, life;
        ShopTap expected;
    };
    // clang-format off
    const Case cases[] = {
        {1, 100, 5, ShopTap::Buy},          // exactly the price
        {1, 99, 5, ShopTap::OfferVideo},
        {3, 599, 0, ShopTap::OfferVideo},
        {4, 50, 5, ShopTap::Buy},
        {5, 2000, 0, ShopTap::Buy},
        {5, 2000, 4, ShopTap::Buy},
        {5, 2000, 5, ShopTap::LivesFull},
        {5, 9000, 6, ShopTap::LivesFull},   // above full after a video
        {5, 1999, 0, ShopTap::OfferVideo},
        {5, 1999, 5, ShopTap::Ignore},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(decideShopTap(c.row, c.money, c.life), c.expected)
            << "row " << c.row << " money " << c.money << " life " << c.life;
}

TEST(ShopRules, PurchasesAndVideoGrantsChangeTheirOwnStock) {
    struct Case {
        int row;
        int GameData::*field;
        int afterPurchase, afterVideo;  // from the stock 2
    };
    // clang-format off
    const Case cases[] = {
        {1, &GameData::oneWord, 3, 5}, {2, &GameData::allWord, 3, 4},
        {3, &GameData::cadeado, 3, 3}, {4, &GameData::timer, 3, 5},
        {5, &GameData::life, 5, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        GameData d;
        d.oneWord = d.allWord = d.cadeado = d.timer = d.life = 2;
        // Paying the exact price must leave 0 coins. A bought life fills the stock from 2 to 5,
        // while a video adds a single one.
        d.money = shopItem(c.row).prize;
        applyShopPurchase(d, c.row);
        EXPECT_EQ(d.*c.field, c.afterPurchase) << "row " << c.row;
        EXPECT_EQ(d.money, 0) << "row " << c.row;

        GameData v;
        v.oneWord = v.allWord = v.cadeado = v.timer = v.life = 2;
        const int money = v.money;
        applyShopVideoGrant(v, c.row);
        EXPECT_EQ(v.*c.field, c.afterVideo) << "row " << c.row;
        EXPECT_EQ(v.money, money) << "row " << c.row;
    }
}

TEST(ShopRules, VideoLifeHasNoCap) {
    GameData d;
    d.life = 5;
    applyShopVideoGrant(d, kLifeRow);
    EXPECT_EQ(d.life, 6);
}

TEST(ShopRules, LifeReminderDelayCountsMissingLives) {
    // Twelve minutes for each missing life: (5 - 1) * 12 = 48, then (5 - 4) * 12 = 12.
    EXPECT_EQ(lifeReminderDelay(12, 5, 1), "48M");
    EXPECT_EQ(lifeReminderDelay(12, 5, 4), "12M");
}

// The digit at position character - 1 gives the state: 2 is selected, 0 owned and 1 not owned. A
// position past the end counts as not owned, so character 7 must be paid for with a six-digit
// string but can be selected when a seventh digit is 0.
TEST(ShopRules, CharacterTapByOwnershipAndCoins) {
    struct Case {
        const char* custom;
        int character, money;
        PersonTap expected;
    };
    // clang-format off
    const Case cases[] = {
        {"211111", 1, 0, PersonTap::Nothing},     // selected
        {"011111", 1, 0, PersonTap::Nothing},     // no "2": character 1 counts as selected
        {"201111", 2, 0, PersonTap::Select},
        {"211111", 2, 400, PersonTap::Buy},       // exactly the price
        {"211111", 2, 399, PersonTap::Refuse},
        {"211111", 7, 1500, PersonTap::Buy},      // past the end of the string
        {"2111110", 7, 0, PersonTap::Select},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(decidePersonTap(c.custom, c.character, c.money), c.expected)
            << c.custom << " character " << c.character;
    EXPECT_EQ(pricePersons(1), 10);
    EXPECT_EQ(pricePersons(7), 1500);
}
