#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hangman {

struct GameData;

// Seconds of a delay text: a number with "M", "H" or "D" (minutes, hours, days);
// a text without any of the three letters means now.
std::int64_t notificationDelaySeconds(std::string_view delay);

struct PlannedNotification {
    std::string text;
    nlohmann::json payload;
    std::string delay;
};

// The standard reminders for a screen, texts from that screen's section: lives full again
// (only while a life is missing), two whole-word items after a day, coins after three.
std::vector<PlannedNotification> standardNotifications(const GameData& data,
                                                       const std::string& scene);

}  // namespace hangman
