/*
 * Turns analytics reports into trace lines, and in the recording variant also keeps them in memory
 * in the order they came.
 */
#include "engine/platform/analytics.h"

#include "engine/automation/trace.h"

namespace engine {

// Only the tracking id is kept; the other arguments are unnamed because nothing here uses them,
// and no trace line is written.
void TracedAnalytics::init(const std::string& trackingId, const std::string&, const std::string&,
                           bool) {
    trackingId_ = trackingId;
}

void TracedAnalytics::screenView(const std::string& name) {
    trace_.write("screen", {{"name", name}});
}

void TracedAnalytics::event(const std::string& category, const std::string& action,
                            const std::string& label) {
    trace_.write("event", {{"category", category}, {"action", action}, {"label", label}});
}

void RecordingAnalytics::screenView(const std::string& name) {
    // The base call writes the trace line, so recording leaves the trace the same.
    TracedAnalytics::screenView(name);
    screens_.push_back(name);
}

void RecordingAnalytics::event(const std::string& category, const std::string& action,
                               const std::string& label) {
    TracedAnalytics::event(category, action, label);
    events_.push_back({category, action, label});
}

}  // namespace engine
