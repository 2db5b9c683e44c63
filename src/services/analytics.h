#pragma once

#include <string>

namespace engine {
class Analytics;
}

namespace hangman {

// Screen views and (category, action, label) events for the analytics service.
class GAnalytics {
public:
    GAnalytics(engine::Analytics& client, std::string appName, std::string appVersion,
               std::string trackingId, std::string testTrackingId, bool testMode);

    void SendScreen(const std::string& screen);
    // The extra detail some callers pass is not sent.
    void SendEvent(const std::string& category, const std::string& action, const std::string& label,
                   const std::string& extra = "");

    const std::string& appVersion() const { return appVersion_; }
    const std::string& GoogleAnalyticsID() const { return GoogleAnalyticsID_; }
    const std::string& GoogleAnalyticsTestID() const { return GoogleAnalyticsTestID_; }

private:
    engine::Analytics& client_;
    std::string appVersion_;
    std::string GoogleAnalyticsID_;
    std::string GoogleAnalyticsTestID_;
};

// The house banner's log hook: it reports nothing, by design of the maker's setup.
class GAZarnBanner {
public:
    void init() {}
    void logEvent(const std::string&, const std::string&, const std::string& = "",
                  const std::string& = "") {}
};

}  // namespace hangman
