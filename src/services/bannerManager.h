#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "gameConfigKeys.h"

namespace engine {
class Trace;
class BannerNetwork;
class VideoNetwork;
struct AdEvent;
struct BannerLoadOptions;
}  // namespace engine

namespace hangman {

struct GameData;
class GAnalytics;

// What the ads need of the game: the cadence lives in the save record, which is written
// whenever it moves; the simulated video draws from the game's generator.
struct AdsContext {
    engine::Trace& trace;
    GAnalytics& analytics;
    GameData& data;
    std::mt19937& rng;
    std::function<void()> save;
    Platform platform = Platform::Desktop;
    bool dev = false;  // --dev: the debug lines reach the terminal
};

// The one place the game talks to advertising: the banner network for the small banner,
// the video network for interstitials and rewarded videos, and the cadence that decides
// when a full-screen ad follows and when the house banner takes that turn. Off the phones
// it simulates the networks.
class BannerManager {
public:
    BannerManager(AdsContext context, engine::BannerNetwork& banner, engine::VideoNetwork& video,
                  std::string unityGameId, std::string admobUnitId, bool testMode, bool debugMode);

    void InitializeUNITY();
    void InitializeADMOD();

    bool RewardedVideoStarted() const { return rewardedVideoStarted_; }
    bool RewardedVideoPlayed() const { return rewardedVideoPlayed_; }
    void RewardedVideoReset();
    // kind "banner", "interstitial", "rewardedVideo" or "video". Only "interstitial" answers:
    // true when the house banner takes the turn, false when a full-screen ad was due
    // otherwise, nothing when none was due.
    std::optional<bool> Show(const std::string& kind, const std::string& position = "");
    void Hide(const std::string& kind);
    void ForceShowInterstitial();

    bool simulated() const { return simulated_; }
    bool TEST_MODE() const { return testMode_; }
    const std::string& UNITYADS_GAME_ID() const { return unityGameId_; }
    bool UNITYADS_HasUserConsent() const { return true; }

private:
    void onVideoEvent(const engine::AdEvent& event);
    void onBannerEvent(const engine::AdEvent& event);
    // The banner request: the ad unit, the child-directed settings, the test switch.
    engine::BannerLoadOptions bannerLoadOptions() const;
    void debug(const std::string& message) const;
    void traceAd(const std::string& kind, const std::string& position,
                 const std::string& outcome) const;

    AdsContext context_;
    engine::BannerNetwork& banner_;
    engine::VideoNetwork& video_;
    std::string unityGameId_;
    std::string admobUnitId_;
    bool testMode_;
    bool debugMode_;
    bool simulated_;
    bool bannerReady_ = false;
    bool rewardedVideoStarted_ = false;
    bool rewardedVideoPlayed_ = false;
};

}  // namespace hangman
