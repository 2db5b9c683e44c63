#pragma once

#include <string>
#include <vector>

namespace engine {

class Trace;

// The analytics client. The game reports screen views and (category, action, label) events.
class Analytics {
public:
    virtual ~Analytics() = default;
    // Called once by the game at start-up.
    virtual void init(const std::string& trackingId, const std::string& appName,
                      const std::string& version, bool testMode) = 0;
    // Called by the game for each screen view it reports.
    virtual void screenView(const std::string& name) = 0;
    // Called by the game for each event it reports.
    virtual void event(const std::string& category, const std::string& action,
                       const std::string& label) = 0;
};

// Desktop: no network calls; reports become `screen` {name} and `event` {category, action,
// label} trace lines.
class TracedAnalytics : public Analytics {
public:
    explicit TracedAnalytics(Trace& trace) : trace_(trace) {}
    void init(const std::string& trackingId, const std::string& appName, const std::string& version,
              bool testMode) override;
    void screenView(const std::string& name) override;
    void event(const std::string& category, const std::string& action,
               const std::string& label) override;

    const std::string& trackingId() const { return trackingId_; }

private:
    Trace& trace_;
    std::string trackingId_;
};

struct AnalyticsEvent {
    std::string category;
    std::string action;
    std::string label;
    bool operator==(const AnalyticsEvent&) const = default;
};

// Traces and keeps every report, for tests.
class RecordingAnalytics : public TracedAnalytics {
public:
    using TracedAnalytics::TracedAnalytics;
    void screenView(const std::string& name) override;
    void event(const std::string& category, const std::string& action,
               const std::string& label) override;

    const std::vector<std::string>& screens() const { return screens_; }
    const std::vector<AnalyticsEvent>& events() const { return events_; }

private:
    std::vector<std::string> screens_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
