#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Trace;

// nlohmann::json's destructor keeps a stack that may allocate, which the check reads as a throw
// out of this struct's implicit destructor.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct LocalNotification {
    std::string text;
    std::string soundFile;
    nlohmann::json payload;
    std::int64_t fireAtUtcSeconds = 0;
};

// The phone's local-notification scheduler.
class Notifications {
public:
    using Listener = std::function<void(const nlohmann::json& payload)>;

    virtual ~Notifications() = default;

    // Called by the game to plan one notification at a UTC time.
    virtual void schedule(const LocalNotification& notification) = 0;
    // Called by the game to drop everything it planned.
    virtual void cancelAll() = 0;

    // The listener hears notifications that arrive while the app runs.
    void setListener(Listener listener) { listener_ = std::move(listener); }

protected:
    void notifyListener(const nlohmann::json& payload) {
        if (listener_) listener_(payload);
    }

private:
    Listener listener_;
};

// Desktop: no scheduler exists, so planning only writes the trace lines
// `notification` {text, payload, fireAt} and `notificationsCancelled`.
class TracedNotifications : public Notifications {
public:
    explicit TracedNotifications(Trace& trace) : trace_(trace) {}
    void schedule(const LocalNotification& notification) override;
    void cancelAll() override;

private:
    Trace& trace_;
};

// Traces like the desktop one and also keeps the pending set, for tests.
class RecordingNotifications : public TracedNotifications {
public:
    using TracedNotifications::TracedNotifications;
    void schedule(const LocalNotification& notification) override;
    void cancelAll() override;

    const std::vector<LocalNotification>& pending() const { return pending_; }
    int cancelCount() const { return cancelCount_; }
    // Acts as if a notification with this payload arrived while the app runs.
    void deliver(const nlohmann::json& payload) { notifyListener(payload); }

private:
    std::vector<LocalNotification> pending_;
    int cancelCount_ = 0;
};

// "2026-12-22T21:00:00Z"
std::string isoUtcSeconds(std::int64_t unixSeconds);

}  // namespace engine
