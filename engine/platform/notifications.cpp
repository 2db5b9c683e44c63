/*
 * Writes planned and cancelled notifications to the trace, with the fire time as UTC text. The
 * recording variant runs the tracing step first and then updates its own list, so both variants
 * leave the same trace.
 */
#include "engine/platform/notifications.h"

#include <ctime>

#include "engine/automation/trace.h"

namespace engine {

std::string isoUtcSeconds(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    ::gmtime_r(&t, &parts);
    // A four-digit year needs 20 characters plus the terminator.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

void TracedNotifications::schedule(const LocalNotification& notification) {
    trace_.write("notification", {{"text", notification.text},
                                  {"payload", notification.payload},
                                  {"fireAt", isoUtcSeconds(notification.fireAtUtcSeconds)}});
}

void TracedNotifications::cancelAll() {
    trace_.write("notificationsCancelled");
}

void RecordingNotifications::schedule(const LocalNotification& notification) {
    TracedNotifications::schedule(notification);
    pending_.push_back(notification);
}

void RecordingNotifications::cancelAll() {
    TracedNotifications::cancelAll();
    pending_.clear();
    // Counts calls, even when nothing was pending.
    ++cancelCount_;
}

}  // namespace engine
