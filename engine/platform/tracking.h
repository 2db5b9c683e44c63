#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The iOS tracking-permission prompt. Status texts: "notDetermined", "restricted",
// "denied", "authorized", or "unavailable" where the platform has no prompt.
class TrackingPrompt {
public:
    using Callback = std::function<void(const std::string& status)>;

    virtual ~TrackingPrompt() = default;
    virtual std::string status() const = 0;
    // Called by the game to ask; the answer comes through the callback on a later poll.
    void request(Callback callback);
    // Called by the loop once a frame; answers waiting requests.
    void poll();

protected:
    // Called by request for every request made.
    virtual void onRequest() {}
    // Called by poll for each waiting request; the status it is answered with.
    virtual std::string answer() = 0;

private:
    std::vector<Callback> waiting_;
};

// Desktop: there is no prompt; every request is answered "unavailable".
class DesktopTrackingPrompt : public TrackingPrompt {
public:
    std::string status() const override { return "unavailable"; }

protected:
    std::string answer() override { return "unavailable"; }
};

// For tests and phone runs: starts at a given status; the first answer is reply, which then
// becomes the status (the platform shows its dialog only once).
class RecordingTrackingPrompt : public TrackingPrompt {
public:
    explicit RecordingTrackingPrompt(std::string initial = "notDetermined",
                                     std::string reply = "authorized")
        : status_(std::move(initial)), reply_(std::move(reply)) {}
    std::string status() const override { return status_; }
    int requestCount() const { return requests_; }

protected:
    void onRequest() override { ++requests_; }
    std::string answer() override;

private:
    std::string status_;
    std::string reply_;
    int requests_ = 0;
};

}  // namespace engine
