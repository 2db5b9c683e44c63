/*
 * Passes screen views and events on to the engine's analytics client, which the constructor
 * initialises before either can be sent.
 */
#include "services/analytics.h"

#include "engine/platform/analytics.h"

namespace hangman {

// The test id is only stored for its getter; testMode goes to the client as a separate switch. The
// version is read from the member because the parameter has been moved from.
GAnalytics::GAnalytics(engine::Analytics& client, std::string appName, std::string appVersion,
                       std::string trackingId, std::string testTrackingId, bool testMode)
    : client_(client),
      appVersion_(std::move(appVersion)),
      GoogleAnalyticsID_(std::move(trackingId)),
      GoogleAnalyticsTestID_(std::move(testTrackingId)) {
    // Always live: the production id is the one reported to.
    client_.init(GoogleAnalyticsID_, appName, appVersion_, testMode);
}

void GAnalytics::SendScreen(const std::string& screen) {
    client_.screenView(screen);
}

void GAnalytics::SendEvent(const std::string& category, const std::string& action,
                           const std::string& label, const std::string&) {
    client_.event(category, action, label);
}

}  // namespace hangman
