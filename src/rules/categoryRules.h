#pragma once

namespace hangman {

// The questions the category screen may ask; the one waiting for its answer is
// kept.
enum class CategoryAlert { None, NoPadlock, LockedNoKeys, LockedWithKeys, NoLives, Complete };

// A tap on the sign of the category on screen.
enum class SignTap {
    Edit,   // an empty category (My words): open its editor
    Play,   // open, with a word left and a life: start a match
    Alert,  // one of the alerts instead
};

struct SignDecision {
    SignTap tap = SignTap::Alert;
    CategoryAlert alert = CategoryAlert::None;
};

// `total` and `found` count the category's words; `keys` are the padlocks the
// player holds.
SignDecision decideSignTap(int total, int found, bool locked, int keys, int life);

// A touch on the padlock of a locked category: with no padlock the press asks
// to go to the shop, with one the release opens the category.
enum class PadlockTap { Ignore, AskForPadlock, Open };
PadlockTap decidePadlockTap(bool locked, int keys, bool began, bool ended);

// What the player's answer to an alert does (button 1 is the first, OK).
enum class AlertAnswer { Nothing, GoToShop, ResetCategory };
AlertAnswer answerCategoryAlert(CategoryAlert alert, int button);

}  // namespace hangman
