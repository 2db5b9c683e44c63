#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace;

// An event of an ad network. placement: "banner" for the banner network, else the video
// placement. phase: "init", "loaded", "displayed", "completed", "skipped", "failed",
// "hidden".
struct AdEvent {
    std::string placement;
    std::string phase;
};

using AdListener = std::function<void(const AdEvent&)>;

// How the banner network starts.
struct BannerInitOptions {
    bool testMode = false;
    double videoAdVolume = 1;  // 0 to 1: how loud the video ads it may show play
};

// What a banner request says about its audience and the player's consent.
struct BannerLoadOptions {
    std::string adUnitId;
    bool childSafe = false;
    bool designedForFamilies = false;
    bool hasUserConsent = false;
    std::optional<bool> testMode;  // left out where the network takes no such option
};

// How the video network starts.
struct VideoInitOptions {
    std::string gameId;
    bool testMode = false;
    std::string privacyMode;  // "mixed": the audience may include children
};

// The banner network (AdMob-like): one ad, "banner".
class BannerNetwork {
public:
    virtual ~BannerNetwork() = default;
    // Called once by the game; the network answers with an "init" event on a later poll.
    virtual void init(const BannerInitOptions& options) = 0;
    // Called by the game to ask for the banner; "loaded" or "failed" follows.
    virtual void load(const BannerLoadOptions& options) = 0;
    virtual bool isLoaded() const = 0;
    // Called by the game with "top" or "bottom"; false (and nothing shown) when not loaded.
    virtual bool show(const std::string& position) = 0;
    // Called by the game to take the banner down.
    virtual void hide() = 0;
    // Called by the loop once a frame; queued events are delivered from here.
    virtual void poll() = 0;

    void setListener(AdListener listener) { listener_ = std::move(listener); }

protected:
    void emit(const AdEvent& event) {
        if (listener_) listener_(event);
    }

private:
    AdListener listener_;
};

// The video network (Unity-like): placements "interstitialBanner", "rewardedVideo",
// "video".
class VideoNetwork {
public:
    virtual ~VideoNetwork() = default;
    // Called once by the game; "init" follows on a later poll.
    virtual void init(const VideoInitOptions& options) = 0;
    // Called by the game once the network has started: may ads be personalised.
    virtual void setUserConsent(bool consent) = 0;
    // Called by the game to ask for a placement; "loaded" or "failed" follows.
    virtual void load(const std::string& placement) = 0;
    virtual bool isLoaded(const std::string& placement) const = 0;
    // Called by the game; false (and nothing shown) when the placement is not loaded.
    virtual bool show(const std::string& placement) = 0;
    // Called by the loop once a frame; queued events are delivered from here.
    virtual void poll() = 0;

    void setListener(AdListener listener) { listener_ = std::move(listener); }

protected:
    void emit(const AdEvent& event) {
        if (listener_) listener_(event);
    }

private:
    AdListener listener_;
};

enum class AdFill { Empty, Loaded };

// Stand-ins for both networks: every placement is loaded, or none is. They write the `ad`
// trace line {kind, position, outcome} for every show and hide, and for every start,
// banner request and consent with the options as further fields.
class FakeBannerNetwork : public BannerNetwork {
public:
    FakeBannerNetwork(Trace& trace, AdFill fill) : trace_(trace), fill_(fill) {}
    void init(const BannerInitOptions& options) override;
    void load(const BannerLoadOptions& options) override;
    bool isLoaded() const override { return fill_ == AdFill::Loaded; }
    bool show(const std::string& position) override;
    void hide() override;
    void poll() override;
    bool visible() const { return visible_; }

private:
    Trace& trace_;
    AdFill fill_;
    bool visible_ = false;
    std::string position_;
    std::vector<AdEvent> queue_;
};

class FakeVideoNetwork : public VideoNetwork {
public:
    FakeVideoNetwork(Trace& trace, AdFill fill) : trace_(trace), fill_(fill) {}
    void init(const VideoInitOptions& options) override;
    void setUserConsent(bool consent) override;
    void load(const std::string& placement) override;
    bool isLoaded(const std::string& placement) const override;
    bool show(const std::string& placement) override;
    void poll() override;

    // The script command `ad EVENT`: reports "completed", "skipped" or "displayed" for the
    // placement on screen at once. "completed" and "skipped" end the showing. False when
    // nothing is shown or the event is not one of the three.
    bool inject(std::string_view phase);
    const std::string& showing() const { return showing_; }

    // The trace kind of a placement: "interstitial", "rewardedVideo" or "video".
    static std::string kindOf(std::string_view placement);

private:
    Trace& trace_;
    AdFill fill_;
    std::string showing_;
    std::vector<AdEvent> queue_;
};

struct AdNetworks {
    std::unique_ptr<BannerNetwork> banner;
    std::unique_ptr<VideoNetwork> video;
};

// This machine has no real networks: both are fakes with the given fill.
AdNetworks makeAdNetworks(Trace& trace, AdFill fill);

}  // namespace engine
