/*
 * Checks the choices made on the category screen as tables of inputs and expected answers: what a
 * tap on a sign does, what a padlock tap does and where the answer to an alert leads.
 * CategoryAlert links them, because a refused sign tap yields an alert, and answerCategoryAlert
 * turns that alert and a button number into the next step. No state is kept between the calls, so
 * the rows can be reordered freely.
 */
#include "rules/categoryRules.h"

#include <gtest/gtest.h>

using namespace hangman;

// decideSignTap settles conflicts by order: an empty category first, then the lock, then the lack
// of lives, then a fully solved list. Only a tap that passes all four plays.
TEST(CategorySign, PlaysEditsOrAsksWhy) {
    struct Case {
        int total, found;
        bool locked;
        int keys, life;
        SignTap tap;
        CategoryAlert alert;
    };
    const Case cases[] = {
        {0, 0, false, 0, 5, SignTap::Edit, CategoryAlert::None},  // empty My words
        {0, 0, true, 0, 0, SignTap::Edit, CategoryAlert::None},   // empty wins over the rest
        {10, 3, false, 0, 1, SignTap::Play, CategoryAlert::None},
        {10, 3, true, 0, 5, SignTap::Alert, CategoryAlert::LockedNoKeys},
        {10, 3, true, 2, 5, SignTap::Alert, CategoryAlert::LockedWithKeys},
        {10, 10, true, 2, 0, SignTap::Alert, CategoryAlert::LockedWithKeys},  // the lock first
        {10, 3, false, 0, 0, SignTap::Alert, CategoryAlert::NoLives},
        {10, 10, false, 0, 0, SignTap::Alert, CategoryAlert::NoLives},  // no life before solved
        {10, 10, false, 0, 3, SignTap::Alert, CategoryAlert::Complete},
    };
    for (const auto& c : cases) {
        const SignDecision d = decideSignTap(c.total, c.found, c.locked, c.keys, c.life);
        // The loop carries on after a mismatch, so the inputs are printed to tell which row
        // failed.
        EXPECT_EQ(d.tap, c.tap) << c.total << " " << c.found << " " << c.locked << " " << c.keys
                                << " " << c.life;
        EXPECT_EQ(d.alert, c.alert)
            << c.total << " " << c.found << " " << c.locked << " " << c.keys << " " << c.life;
    }
}

// Without a padlock the press asks for the shop; with one only the release opens.
TEST(CategoryPadlock, PressAsksReleaseOpens) {
    // A false first argument wins even over a count of 3 and a release.
    EXPECT_EQ(decidePadlockTap(false, 3, false, true), PadlockTap::Ignore);
    EXPECT_EQ(decidePadlockTap(true, 0, true, false), PadlockTap::AskForPadlock);
    EXPECT_EQ(decidePadlockTap(true, 0, false, true), PadlockTap::Ignore);
    EXPECT_EQ(decidePadlockTap(true, 1, true, false), PadlockTap::Ignore);
    EXPECT_EQ(decidePadlockTap(true, 1, false, true), PadlockTap::Open);
}

TEST(CategoryAlerts, OkGoesToTheShopOrResetsOthersDoNothing) {
    EXPECT_EQ(answerCategoryAlert(CategoryAlert::NoPadlock, 1), AlertAnswer::GoToShop);
    EXPECT_EQ(answerCategoryAlert(CategoryAlert::LockedNoKeys, 1), AlertAnswer::GoToShop);
    EXPECT_EQ(answerCategoryAlert(CategoryAlert::NoLives, 1), AlertAnswer::GoToShop);
    EXPECT_EQ(answerCategoryAlert(CategoryAlert::Complete, 1), AlertAnswer::ResetCategory);
    // A player who has keys is not sent to the shop, unlike the one without.
    EXPECT_EQ(answerCategoryAlert(CategoryAlert::LockedWithKeys, 1), AlertAnswer::Nothing);
    EXPECT_EQ(answerCategoryAlert(CategoryAlert::None, 1), AlertAnswer::Nothing);
    // Button 2 must win over alerts that act on button 1, above all Complete, whose OK resets the
    // category.
    for (CategoryAlert a :
         {CategoryAlert::NoPadlock, CategoryAlert::Complete, CategoryAlert::NoLives})
        EXPECT_EQ(answerCategoryAlert(a, 2), AlertAnswer::Nothing);  // Cancel
}
