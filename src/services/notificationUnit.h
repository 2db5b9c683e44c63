#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Notifications;
}

namespace hangman {

class Game;

// Local reminders: scheduling, cancelling, and the payload of a notification that launched
// the app (held for the run only).
class NotificationUnit {
public:
    NotificationUnit(Game& game, engine::Notifications& scheduler);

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
    Game& game_;
    engine::Notifications& scheduler_;
    nlohmann::json notificationParameters_ = nlohmann::json::object();
};

}  // namespace hangman
