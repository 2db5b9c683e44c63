/*
 * Turns short delay texts such as "8H" into seconds and puts together the reminders a screen
 * plans, each with its text, payload and delay.
 */
#include "rules/notificationRules.h"

#include <cstdlib>

#include "rules/functions.h"
#include "state/gameData.h"

namespace hangman {

std::int64_t notificationDelaySeconds(std::string_view delay) {
    struct Unit {
        const char* letter;
        std::int64_t seconds;
    };
    // Units are tried in the order M, H, D and the first letter found decides: "8H" gives 8 * 3600
    // = 28800. Without digits in front strtoll yields 0, so the delay is 0 too.
    for (const Unit unit : {Unit{"M", 60}, Unit{"H", 3600}, Unit{"D", 86400}}) {
        if (delay.find(unit.letter) == std::string_view::npos) continue;
        const std::string number = Replace(delay, unit.letter, "");
        return std::strtoll(number.c_str(), nullptr, 10) * unit.seconds;
    }
    return 0;
}

std::vector<PlannedNotification> standardNotifications(const GameData& data,
                                                       const std::string& scene) {
    std::vector<PlannedNotification> plan;
    if (data.life < data.maxLife)
        plan.push_back({data.text(scene, "notifyLife"), {{"action", "restoreLifes"}}, "8H"});
    plan.push_back({data.text(scene, "notifyAllWord"), {{"action", "2words"}, {"value", 2}}, "1D"});
    plan.push_back(
        {data.text(scene, "notify3days"), {{"action", "getCoins"}, {"value", 500}}, "3D"});
    return plan;
}

}  // namespace hangman
