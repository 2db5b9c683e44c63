/*
 * Schedules local reminders and keeps the payload of the last notification received. Payloads come
 * from the launch arguments or the scheduler's callback, and both routes end in
 * notificationListener. Scheduling and cancelling do nothing off a phone, while payloads are kept
 * on any platform.
 */
#include "services/notificationUnit.h"

#include <cstdio>

#include "engine/platform/notifications.h"
#include "engine/time/clock.h"
#include "gameConfigKeys.h"
#include "rules/notificationRules.h"
#include "state/gameData.h"

namespace hangman {

NotificationUnit::NotificationUnit(GameData& data, bool phone, const engine::Clock& clock,
                                   engine::Notifications& scheduler)
    : data_(data), phone_(phone), clock_(clock), scheduler_(scheduler) {
    // The callback holds this object's address, so the object must stay in place for as long as
    // the scheduler may call it.
    scheduler_.setListener(
        [this](const nlohmann::json& payload) { notificationListener(payload); });
}

void NotificationUnit::handleLaunch(const nlohmann::json& launchArgs) {
    if (!launchArgs.is_object()) return;
    // Start-up saves the record once all its steps have run, this flag included.
    data_.hasNotification = true;
    notificationListener(launchArgs);
}

void NotificationUnit::notificationListener(const nlohmann::json& notification) {
    // A launch argument may carry the payload itself or wrap it as a notification would.
    if (!notification.is_object()) return;
    // {"payload": {"a": 1}} is stored as {"a": 1}, while {"payload": 5} is stored whole.
    if (notification.contains("payload") && notification["payload"].is_object())
        notificationParameters_ = notification["payload"];
    else
        notificationParameters_ = notification;
}

void NotificationUnit::SetNotification(const std::string& text, const nlohmann::json& payload,
                                       const std::string& delay) {
    if (!phone_) return;
    engine::LocalNotification n;
    n.text = text;
    n.soundFile = kSound;
    n.payload = payload;
    // The scheduler takes an absolute time: at wall second 1000, a delay worth 60 seconds fires at
    // 1060.
    n.fireAtUtcSeconds = clock_.wallSeconds() + notificationDelaySeconds(delay);
    scheduler_.schedule(n);
}

void NotificationUnit::CancellAllNotifications() {
    if (!phone_) return;
    scheduler_.cancelAll();
}

void NotificationUnit::MakeNotification(const std::string& scene) {
    if (!data_.notificationIsActive) return;
    const auto plan = standardNotifications(data_, scene);
    // Clearing first keeps repeated calls from piling up duplicates; it also drops reminders set
    // directly through SetNotification.
    CancellAllNotifications();
    for (const auto& n : plan) SetNotification(n.text, n.payload, n.delay);
}

void NotificationUnit::GetNotificationParameters() const {
    if (KEY_DEBUG_GERAL)
        std::printf("notification parameters: %s\n", notificationParameters_.dump().c_str());
}

}  // namespace hangman
