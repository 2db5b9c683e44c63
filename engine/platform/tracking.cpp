#include "engine/platform/tracking.h"

namespace engine {

void TrackingPrompt::request(Callback callback) {
    onRequest();
    waiting_.push_back(std::move(callback));
}

void TrackingPrompt::poll() {
    // A callback may ask again; that request waits for the next poll.
    std::vector<Callback> due;
    due.swap(waiting_);
    for (auto& callback : due) {
        const std::string status = answer();
        if (callback) callback(status);
    }
}

std::string RecordingTrackingPrompt::answer() {
    if (status_ == "notDetermined") status_ = reply_;
    return status_;
}

}  // namespace engine
