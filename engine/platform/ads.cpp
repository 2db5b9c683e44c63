/*
 * Plays the parts of the banner and video ad networks without showing an ad, with one fill value
 * deciding whether requests and shows succeed. Starts and load requests only queue their answer,
 * and the listener hears it when poll next runs, so a caller sees the delay a real network would
 * have. The banner also queues its displayed and hidden events. The video network queues nothing
 * on show: it remembers the placement, and inject later reports what became of it, directly to the
 * listener.
 */
#include "engine/platform/ads.h"

#include <array>

#include "engine/automation/trace.h"

namespace engine {

namespace {

// The three fixed keys are set last, so they replace fields of the same name in more.
void traceAd(Trace& trace, std::string_view kind, std::string_view position,
             std::string_view outcome, nlohmann::json more = nlohmann::json::object()) {
    more["kind"] = kind;
    more["position"] = position;
    more["outcome"] = outcome;
    trace.write("ad", more);
}

// Events queued during a poll's delivery wait for the next poll.
template <typename Emit>
void deliver(std::vector<AdEvent>& queue, Emit&& emit) {
    std::vector<AdEvent> due;
    // The swap empties the queue before the first listener runs. A listener that calls load or
    // show appends to that queue, and appending to the vector being looped over could invalidate
    // the loop's iterators.
    due.swap(queue);
    for (const auto& event : due) emit(event);
}

}  // namespace

void FakeBannerNetwork::init(const BannerInitOptions& options) {
    traceAd(trace_, "banner", "", "init",
            {{"testMode", options.testMode}, {"videoAdVolume", options.videoAdVolume}});
    queue_.push_back({"banner", "init"});
}

void FakeBannerNetwork::load(const BannerLoadOptions& options) {
    nlohmann::json fields = {{"adUnitId", options.adUnitId},
                             {"childSafe", options.childSafe},
                             {"designedForFamilies", options.designedForFamilies},
                             {"hasUserConsent", options.hasUserConsent}};
    // An unset option leaves the key out of the trace, which keeps "not given" distinct from
    // false.
    if (options.testMode) fields["testMode"] = *options.testMode;
    traceAd(trace_, "banner", "", "load", std::move(fields));
    queue_.push_back({"banner", fill_ == AdFill::Loaded ? "loaded" : "failed"});
}

bool FakeBannerNetwork::show(const std::string& position) {
    if (!isLoaded()) {
        traceAd(trace_, "banner", position, "notLoaded");
        return false;
    }
    visible_ = true;
    position_ = position;
    traceAd(trace_, "banner", position, "shown");
    queue_.push_back({"banner", "displayed"});
    return true;
}

void FakeBannerNetwork::hide() {
    // Each call is traced, but the event is queued only if a banner was up, so hiding twice gives
    // two trace lines and one event. The position traced is that of the last successful show.
    const bool wasVisible = visible_;
    visible_ = false;
    traceAd(trace_, "banner", position_, "hidden");
    if (wasVisible) queue_.push_back({"banner", "hidden"});
}

void FakeBannerNetwork::poll() {
    deliver(queue_, [this](const AdEvent& event) { emit(event); });
}

std::string FakeVideoNetwork::kindOf(std::string_view placement) {
    if (placement == "interstitialBanner") return "interstitial";
    return std::string(placement);
}

void FakeVideoNetwork::init(const VideoInitOptions& options) {
    traceAd(trace_, "videoNetwork", "", "init",
            {{"gameId", options.gameId},
             {"testMode", options.testMode},
             {"privacyMode", options.privacyMode}});
    queue_.push_back({"", "init"});
}

void FakeVideoNetwork::setUserConsent(bool consent) {
    traceAd(trace_, "videoNetwork", "", "consent", {{"hasUserConsent", consent}});
}

void FakeVideoNetwork::load(const std::string& placement) {
    // The answer is settled now from the fill and the name; loading changes no state, so isLoaded
    // gives the same result before and after.
    queue_.push_back({placement, isLoaded(placement) ? "loaded" : "failed"});
}

bool FakeVideoNetwork::isLoaded(const std::string& placement) const {
    static constexpr std::array<std::string_view, 3> kPlacements = {"interstitialBanner",
                                                                    "rewardedVideo", "video"};
    if (fill_ != AdFill::Loaded) return false;
    for (auto known : kPlacements) {
        if (placement == known) return true;
    }
    return false;
}

bool FakeVideoNetwork::show(const std::string& placement) {
    if (!isLoaded(placement)) {
        traceAd(trace_, kindOf(placement), "", "notLoaded");
        return false;
    }
    // A second show simply replaces the placement, and inject then speaks for the newer one.
    showing_ = placement;
    traceAd(trace_, kindOf(placement), "", "shown");
    return true;
}

bool FakeVideoNetwork::inject(std::string_view phase) {
    if (showing_.empty()) return false;
    if (phase != "completed" && phase != "skipped" && phase != "displayed") return false;
    // The event copies the placement before showing_ is cleared. Clearing comes before emit so
    // that a listener may show the next ad from its callback without having it wiped afterwards.
    const AdEvent event{showing_, std::string(phase)};
    traceAd(trace_, kindOf(showing_), "", phase);
    if (phase != "displayed") showing_.clear();
    emit(event);
    return true;
}

void FakeVideoNetwork::poll() {
    deliver(queue_, [this](const AdEvent& event) { emit(event); });
}

AdNetworks makeAdNetworks(Trace& trace, AdFill fill) {
    AdNetworks networks;
    networks.banner = std::make_unique<FakeBannerNetwork>(trace, fill);
    networks.video = std::make_unique<FakeVideoNetwork>(trace, fill);
    return networks;
}

}  // namespace engine
