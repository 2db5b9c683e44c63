/*
 * Schedules the standard local reminders on phones and keeps the payload of the last notification
 * received. Payloads arrive from the scheduler's listener or from handleLaunch(), and both end in
 * notificationListener(). MakeNotification() goes the other way: it plans a set, cancels the old
 * one and schedules each entry through SetNotification().
 */
#include "services/notificationUnit.h"

#include <cstdio>

#include "engine/platform/notifications.h"
#include "game.h"
#include "rules/notificationRules.h"

namespace hangman {

NotificationUnit::NotificationUnit(Game& game, engine::Notifications& scheduler)
    : game_(game), scheduler_(scheduler) {
    scheduler_.setListener(
        [this](const nlohmann::json& payload) { notificationListener(payload); });
}

void NotificationUnit::handleLaunch(const nlohmann::json& launchArgs) {
    if (!launchArgs.is_object()) return;
    // Start-up saves the record once all its steps have run, this flag included.
    game_.data().hasNotification = true;
    notificationListener(launchArgs);
}

void NotificationUnit::notificationListener(const nlohmann::json& notification) {
    // A launch argument may carry the payload itself or wrap it as a notification would.
    if (!notification.is_object()) return;
    // {"payload": {"a": 1}} is stored as {"a": 1}. An object without that key, or whose payload is
    // not itself an object, is stored whole.
    if (notification.contains("payload") && notification["payload"].is_object())
        notificationParameters_ = notification["payload"];
    else
        notificationParameters_ = notification;
}

void NotificationUnit::SetNotification(const std::string& text, const nlohmann::json& payload,
                                       const std::string& delay) {
    if (!game_.isPhone()) return;
    engine::LocalNotification n;
    n.text = text;
    n.soundFile = kSound;
    n.payload = payload;
    // The scheduler is given a moment in time, not a delay, so the delay is added to the game's
    // current time.
    n.fireAtUtcSeconds = game_.nowSeconds() + notificationDelaySeconds(delay);
    scheduler_.schedule(n);
}

void NotificationUnit::CancellAllNotifications() {
    if (!game_.isPhone()) return;
    scheduler_.cancelAll();
}

void NotificationUnit::MakeNotification(const std::string& scene) {
    if (!game_.data().notificationIsActive) return;
    const auto plan = standardNotifications(game_.data(), scene);
    // The old set is cancelled before the new one goes in, so repeated calls do not pile reminders
    // up.
    CancellAllNotifications();
    for (const auto& n : plan) SetNotification(n.text, n.payload, n.delay);
}

void NotificationUnit::GetNotificationParameters() const {
    if (KEY_DEBUG_GERAL)
        std::printf("notification parameters: %s\n", notificationParameters_.dump().c_str());
}

}  // namespace hangman
