#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Clock;
class Notifications;
}  // namespace engine

namespace hangman {

struct GameData;

// Local reminders: scheduling, cancelling, and the payload of a notification that launched
// the app (held for the run only).
class NotificationUnit {
public:
    // Reminders reach the scheduler on a phone only; `data` holds the player's switch and
    // the texts the standard set is made of.
    NotificationUnit(GameData& data, bool phone, const engine::Clock& clock,
                     engine::Notifications& scheduler);

    // Done once at start: a launch from a notification marks the save and keeps its payload.
    void handleLaunch(const nlohmann::json& launchArgs);

    void SetNotification(const std::string& text, const nlohmann::json& payload,
                         const std::string& delay);
    void CancellAllNotifications();
    // Re-plans the standard set from the screen's texts (nothing while reminders are off).
    void MakeNotification(const std::string& scene);
    void notificationListener(const nlohmann::json& notification);
    void GetNotificationParameters() const;

    const nlohmann::json& notificationParameters() const { return notificationParameters_; }
    void clearNotificationParameters() { notificationParameters_ = nlohmann::json::object(); }

    static constexpr const char* kSound = "data/audio/sounds/notification.mp3";

private:
    GameData& data_;
    bool phone_;
    const engine::Clock& clock_;
    engine::Notifications& scheduler_;
    nlohmann::json notificationParameters_ = nlohmann::json::object();
};

}  // namespace hangman
