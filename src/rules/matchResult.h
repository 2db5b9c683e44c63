#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/gameData.h"

namespace hangman {

// Coins for a won match: (40 - 7 x misses) x (remaining seconds / 10, halves up), never
// below 5.
int matchReward(int erro, double timer);

// Counts one won match into the language's level. The target is looked up again for the
// current level first, so a changed table takes effect with the next win. True when the
// count met the target exactly and the level rose.
bool bookLevelProgress(Level& level, const nlohmann::json& levelTable);

// Every solved mark differs from 0.
bool categoryComplete(const std::vector<int>& marks);

// Where play goes on after a result: a new match while lives and words are left, the
// cleared screen for a finished category, otherwise back to the categories.
std::string continueScene(int life, bool complete);

}  // namespace hangman
