#include "rules/matchResult.h"

#include <algorithm>
#include <cmath>

#include "rules/functions.h"
#include "scenes/sceneIds.h"

namespace hangman {

namespace {
constexpr int kBasePrize = 40;   // coins per ten seconds left with no miss
constexpr int kMissPenalty = 7;  // coins less per miss
constexpr int kMinPrize = 5;
}  // namespace

int matchReward(int erro, double timer) {
    // A bad timer (NaN, negative) pays the minimum rather than a wild number.
    if (!std::isfinite(timer) || timer < 0) timer = 0;
    timer = std::min(timer, 1.0e6);
    const int tens = static_cast<int>(std::floor(timer / 10.0 + 0.5));
    const int reward = (kBasePrize - kMissPenalty * erro) * tens;
    return reward <= kMinPrize ? kMinPrize : reward;
}

bool bookLevelProgress(Level& level, const nlohmann::json& levelTable) {
    level.destino = levelTarget(levelTable, level.id, level.destino);
    level.count = addSaturated(level.count, 1);
    // Equality only: a count already past a changed target is never met.
    if (level.count != level.destino) return false;
    level.count = 0;
    level.id = addSaturated(level.id, 1);
    return true;
}

bool categoryComplete(const std::vector<int>& marks) {
    return std::all_of(marks.begin(), marks.end(), [](int mark) { return mark != 0; });
}

std::string continueScene(int life, bool complete) {
    if (life > 0 && !complete) return sceneId::gamePlay;
    if (life > 0) return sceneId::gameClearCategory;
    return sceneId::gameCategory;
}

}  // namespace hangman
