/*
 * Runs the game's advertising on two networks, or on neither: on the desktop simulated_ is set and
 * the networks are not called. On the phones they answer through events: init loads the first ads,
 * and later events reload them and mark a rewarded video as seen. Show() uses only what is already
 * loaded; an ad that is not ready is skipped, not waited for. Interstitials first pass the cadence
 * kept in the save, which may hand the turn to the house banner. The two rewarded flags carry the
 * result out until RewardedVideoReset() clears them.
 */
#include "services/bannerManager.h"

#include <cstdio>

#include "engine/automation/trace.h"
#include "engine/platform/ads.h"
#include "rules/adCadence.h"
#include "rules/functions.h"
#include "services/analytics.h"
#include "state/gameData.h"

namespace hangman {

namespace {
constexpr const char* kInterstitial = "interstitialBanner";
constexpr const char* kRewarded = "rewardedVideo";
constexpr const char* kVideo = "video";
// The networks are told that some players are children: the banner only brings child-safe
// ads made for families, and the video network mixes audiences.
constexpr double kVideoAdVolume = 0.1;
constexpr const char* kPrivacyMode = "mixed";
constexpr bool kBannerUserConsent = false;
constexpr bool kVideoUserConsent = true;
}  // namespace

BannerManager::BannerManager(AdsContext context, engine::BannerNetwork& banner,
                             engine::VideoNetwork& video, std::string unityGameId,
                             std::string admobUnitId, bool testMode, bool debugMode)
    : context_(std::move(context)),
      banner_(banner),
      video_(video),
      unityGameId_(std::move(unityGameId)),
      admobUnitId_(std::move(admobUnitId)),
      testMode_(testMode),
      debugMode_(debugMode),
      simulated_(context_.platform == Platform::Desktop) {
    // Both calls read simulated_, so they wait until the members are set; that flag is taken from
    // context_ because the parameter has been moved from by then.
    InitializeUNITY();
    InitializeADMOD();
}

// Decisions that reach no network are traced here; shown ads are traced by the network.
void BannerManager::traceAd(const std::string& kind, const std::string& position,
                            const std::string& outcome) const {
    context_.trace.write("ad", {{"kind", kind}, {"position", position}, {"outcome", outcome}});
}

void BannerManager::debug(const std::string& message) const {
    // The desktop runs in debug mode at every start; a player's terminal stays quiet, so
    // the lines are for --dev.
    if (debugMode_ && context_.dev) std::printf("[ads] %s\n", message.c_str());
}

void BannerManager::InitializeUNITY() {
    if (simulated_) {
        debug("video network simulated");
        return;
    }
    // The listener goes in before init so that the init event, which starts the loading, is not
    // missed. It holds this object's address, so the manager must outlive its use.
    video_.setListener([this](const engine::AdEvent& e) { onVideoEvent(e); });
    video_.init({unityGameId_, testMode_, kPrivacyMode});
}

void BannerManager::InitializeADMOD() {
    if (simulated_) {
        debug("banner network simulated");
        return;
    }
    banner_.setListener([this](const engine::AdEvent& e) { onBannerEvent(e); });
    banner_.init({testMode_, kVideoAdVolume});
}

void BannerManager::onVideoEvent(const engine::AdEvent& e) {
    // Consent is told before the first loads below, so those requests come after it.
    if (e.phase == "init") video_.setUserConsent(kVideoUserConsent);
    if (e.phase == "init" || e.phase == "displayed") {
        video_.load(kInterstitial);
        video_.load(kRewarded);
    } else if (e.phase == "skipped") {
        rewardedVideoPlayed_ = false;
    } else if (e.phase == "completed") {
        video_.load(kInterstitial);
        video_.load(kRewarded);
        rewardedVideoPlayed_ = true;
    } else {
        debug("video " + e.placement + " " + e.phase);
    }
}

void BannerManager::onBannerEvent(const engine::AdEvent& e) {
    if (e.phase == "init") {
        banner_.load(bannerLoadOptions());
        // Set when the load is asked for, not when it is done, which is why Show() checks
        // isLoaded() as well.
        bannerReady_ = true;
    } else {
        debug("banner " + e.phase);
    }
}

engine::BannerLoadOptions BannerManager::bannerLoadOptions() const {
    engine::BannerLoadOptions o;
    o.adUnitId = admobUnitId_;
    o.childSafe = true;
    o.designedForFamilies = true;
    o.hasUserConsent = kBannerUserConsent;
    // Only the Android banner network takes a test switch with the request.
    if (context_.platform == Platform::Android) o.testMode = testMode_;
    return o;
}

void BannerManager::RewardedVideoReset() {
    rewardedVideoStarted_ = false;
    rewardedVideoPlayed_ = false;
}

std::optional<bool> BannerManager::Show(const std::string& kind, const std::string& position) {
    auto& ga = context_.analytics;
    if (kind == "banner") {
        if (simulated_) {
            traceAd(kind, position, "simulated");
            ga.SendEvent("ShowBanner", "Type", "Simple Banner");
        } else if (bannerReady_ && banner_.isLoaded()) {
            banner_.show(position);
            ga.SendEvent("ShowBanner", "Type", "Simple Banner");
        } else {
            traceAd(kind, position, "notLoaded");
        }
        return std::nullopt;
    }
    if (kind == "interstitial") {
        const InterstitialTurn turn = nextInterstitialTurn(context_.data, context_.rng);
        // Saved even when the answer is None, because asking alone can move the cadence.
        context_.save();
        if (turn == InterstitialTurn::None) {
            traceAd(kind, position, "notDue");
            return std::nullopt;
        }
        if (turn == InterstitialTurn::HouseBanner) {
            traceAd(kind, position, "houseBanner");
            if (!simulated_) ga.SendEvent("ShowBanner", "Type", "Zarn Interstitial");
            debug("house banner's turn");
            return true;
        }
        if (simulated_) {
            traceAd(kind, position, "simulated");
        } else if (video_.isLoaded(kInterstitial)) {
            video_.show(kInterstitial);
            ga.SendEvent("ShowBanner", "Type", "Interstitial");
        } else {
            traceAd(kind, position, "notLoaded");
        }
        // Also false when nothing could be shown: the answer says that a turn was due, not that
        // the player saw an ad.
        return false;
    }
    if (kind == "rewardedVideo") {
        if (simulated_) {
            traceAd(kind, position, "simulated");
            // The first draw decides whether the video starts, and only then a second one whether
            // it was watched to the end. With even draws from 1 to 6 that is 1/6 and 1/36. A miss
            // on the first leaves both flags as they were.
            if (RandomInt(context_.rng, 1, 6) == 6) {
                ga.SendEvent("ShowBanner", "Type", "Rewarded Video");
                rewardedVideoStarted_ = true;
                rewardedVideoPlayed_ = RandomInt(context_.rng, 1, 6) == 6;
            }
        } else if (video_.isLoaded(kRewarded)) {
            video_.show(kRewarded);
            ga.SendEvent("ShowBanner", "Type", "Rewarded Video");
            rewardedVideoStarted_ = true;
            // Stays false until the network's completed event; a skipped one leaves it so.
            rewardedVideoPlayed_ = false;
        } else {
            traceAd(kind, position, "notLoaded");
        }
        return std::nullopt;
    }
    if (kind == "video") {
        if (simulated_) {
            ga.SendEvent("ShowBanner", "Type", "Video");
        } else if (video_.isLoaded(kVideo)) {
            video_.show(kVideo);
            ga.SendEvent("ShowBanner", "Type", "Video");
        }
    }
    return std::nullopt;
}

void BannerManager::Hide(const std::string& kind) {
    if (simulated_) {
        traceAd(kind, "", "hiddenSimulated");
        return;
    }
    // Only the banner network is asked to hide; the kind serves the trace alone.
    banner_.hide();
}

// Leaves the cadence alone: no turn is drawn and nothing is saved. The house banner screen calls
// it when it has no usable record, so that its turn can still bring an ad.
void BannerManager::ForceShowInterstitial() {
    if (simulated_) {
        traceAd("interstitial", "", "forcedSimulated");
        context_.analytics.SendEvent("ForceShow", "Type", "Interstital");
        return;
    }
    if (video_.isLoaded(kInterstitial)) {
        video_.show(kInterstitial);
        context_.analytics.SendEvent("ForceShowBanner", "Type", "Interstitial");
    }
}

}  // namespace hangman
