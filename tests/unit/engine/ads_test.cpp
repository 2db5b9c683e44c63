/*
 * Checks the fake banner and video networks by the two things they leave behind: the events handed
 * to a listener and the lines written to a trace file. The fixture opens one trace, the tests pass
 * it to the networks, and the helpers parse the file back into objects or short strings to
 * compare. The file is read while the trace is still open, so these tests depend on a line being
 * in the file once the call that wrote it returns.
 */
#include "engine/platform/ads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/automation/trace.h"

namespace fs = std::filesystem;
using engine::AdEvent;
using engine::AdFill;

namespace {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at once from sharing a file. Tests within
        // one process use the same path one after the other.
        path_ = fs::temp_directory_path() / ("ads-" + std::to_string(::getpid()) + ".jsonl");
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // a trace.
        ASSERT_TRUE(trace_.open(path_.string()));
    }
    void TearDown() override { fs::remove(path_); }

    // The frame number is dropped from every line, so the expected objects need to name just what
    // the ad call itself wrote.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            auto json = nlohmann::json::parse(line);
            json.erase("frame");
            out.push_back(std::move(json));
        }
        return out;
    }

    // "kind/position/outcome" of every ad line.
    std::vector<std::string> adLines() const {
        std::vector<std::string> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            // Ad lines are all these tests expect, so a line of another type fails here before its
            // fields are read.
            EXPECT_EQ(json["type"], "ad");
            // An empty position leaves the two slashes side by side, as in "video//shown".
            out.push_back(json["kind"].get<std::string>() + "/" +
                          json["position"].get<std::string>() + "/" +
                          json["outcome"].get<std::string>());
        }
        return out;
    }

    fs::path path_;
    engine::Trace trace_;
};

// Gives "placement:phase" for each event. The video network's init event has no placement and so
// reads ":init".
std::vector<std::string> names(const std::vector<AdEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.placement + ":" + e.phase);
    return out;
}

TEST_F(AdsTest, NetworksAnswerOnALaterPoll) {
    auto networks = engine::makeAdNetworks(trace_, AdFill::Loaded);
    std::vector<AdEvent> events;
    networks.video->setListener([&](const AdEvent& e) {
        // The event is stored before load() is called, so the order in the list would show an
        // answer that came back from inside load() itself.
        events.push_back(e);
        // The game loads placements from its "init" handler; answers wait for the next poll.
        if (e.phase == "init") networks.video->load("rewardedVideo");
    });
    // Nothing may reach the listener from within init(). The first poll brings the init event,
    // whose handler asks for a placement, and the second poll brings the answer to that.
    networks.video->init({"FAKE", true, "mixed"});
    EXPECT_TRUE(events.empty());
    networks.video->poll();
    EXPECT_EQ(names(events), std::vector<std::string>{":init"});
    networks.video->poll();
    EXPECT_EQ(names(events), (std::vector<std::string>{":init", "rewardedVideo:loaded"}));

    std::vector<AdEvent> bannerEvents;
    networks.banner->setListener([&](const AdEvent& e) { bannerEvents.push_back(e); });
    networks.banner->init({true, 0.1});
    // Here load() is called before any poll, so one poll delivers both answers, in the order they
    // were asked for.
    networks.banner->load({"FAKE", true, true, false, true});
    networks.banner->poll();
    EXPECT_EQ(names(bannerEvents), (std::vector<std::string>{"banner:init", "banner:loaded"}));
}

TEST_F(AdsTest, StartsRequestsAndConsentAreTracedWithTheirOptions) {
    engine::FakeBannerNetwork banner(trace_, AdFill::Loaded);
    engine::FakeVideoNetwork video(trace_, AdFill::Loaded);
    banner.init({true, 0.1});
    // The two loads swap the values of designedForFamilies and hasUserConsent, so mixing up these
    // fields on the way to the trace would fail the comparison.
    banner.load({"unit-1", true, true, false, std::nullopt});
    banner.load({"unit-1", true, false, true, false});
    video.init({"game-1", false, "mixed"});
    video.setUserConsent(true);
    using nlohmann::json;
    // Whole objects are compared: an extra key fails just as a missing one does, while the order
    // of keys does not matter.
    const std::vector<json> expected = {
        {{"type", "ad"},
         {"kind", "banner"},
         {"position", ""},
         {"outcome", "init"},
         {"testMode", true},
         {"videoAdVolume", 0.1}},
        {{"type", "ad"},
         {"kind", "banner"},
         {"position", ""},
         {"outcome", "load"},
         {"adUnitId", "unit-1"},
         {"childSafe", true},
         {"designedForFamilies", true},
         {"hasUserConsent", false}},  // no test switch asked for, none traced
        {{"type", "ad"},
         {"kind", "banner"},
         {"position", ""},
         {"outcome", "load"},
         {"adUnitId", "unit-1"},
         {"childSafe", true},
         {"designedForFamilies", false},
         {"hasUserConsent", true},
         {"testMode", false}},
        {{"type", "ad"},
         {"kind", "videoNetwork"},
         {"position", ""},
         {"outcome", "init"},
         {"gameId", "game-1"},
         {"testMode", false},
         {"privacyMode", "mixed"}},
        {{"type", "ad"},
         {"kind", "videoNetwork"},
         {"position", ""},
         {"outcome", "consent"},
         {"hasUserConsent", true}},
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(AdsTest, FillDecidesWhatShows) {
    struct Case {
        AdFill fill;
        std::vector<std::string> traced;
    };
    // The placement "interstitialBanner" is traced with the kind "interstitial", and "other" is
    // refused whatever the fill is. Hiding after a refused show still writes a line, but with an
    // empty position because no banner was up.
    const Case cases[] = {
        {AdFill::Loaded,
         {"banner/top/shown", "banner/top/hidden", "interstitial//shown", "rewardedVideo//shown",
          "video//shown", "other//notLoaded"}},
        {AdFill::Empty,
         {"banner/top/notLoaded", "banner//hidden", "interstitial//notLoaded",
          "rewardedVideo//notLoaded", "video//notLoaded", "other//notLoaded"}},
    };
    for (const auto& c : cases) {
        // Opening the trace again has to empty the file: the second case compares all of its
        // lines, and the six of the first case would otherwise still be there.
        ASSERT_TRUE(trace_.open(path_.string()));
        engine::FakeBannerNetwork banner(trace_, c.fill);
        engine::FakeVideoNetwork video(trace_, c.fill);
        const bool loaded = c.fill == AdFill::Loaded;
        EXPECT_EQ(banner.show("top"), loaded);
        EXPECT_EQ(banner.visible(), loaded);
        banner.hide();
        EXPECT_FALSE(banner.visible());
        for (const char* placement : {"interstitialBanner", "rewardedVideo", "video"}) {
            // Asking isLoaded() writes nothing, which is why the expected lists hold one line for
            // each placement and not two.
            EXPECT_EQ(video.isLoaded(placement), loaded);
            EXPECT_EQ(video.show(placement), loaded);
        }
        EXPECT_FALSE(video.show("other"));
        EXPECT_EQ(adLines(), c.traced);
    }
}

// A successful show() puts a placement on screen, and inject() then acts on that one. A phase such
// as "displayed" leaves it there, while "skipped" and "completed" take it away, so a further
// inject() is refused until the next show().
TEST_F(AdsTest, InjectedEventsReportThePlacementOnScreen) {
    engine::FakeVideoNetwork video(trace_, AdFill::Loaded);
    std::vector<AdEvent> events;
    video.setListener([&](const AdEvent& e) { events.push_back(e); });
    EXPECT_FALSE(video.inject("completed"));  // nothing on screen

    ASSERT_TRUE(video.show("rewardedVideo"));
    // An unknown phase is refused even with an ad on screen, and the lists at the end show that it
    // gives neither an event nor a trace line.
    EXPECT_FALSE(video.inject("exploded"));
    EXPECT_TRUE(video.inject("displayed"));
    EXPECT_EQ(video.showing(), "rewardedVideo");
    EXPECT_TRUE(video.inject("skipped"));
    EXPECT_TRUE(video.showing().empty());
    EXPECT_FALSE(video.inject("completed"));

    ASSERT_TRUE(video.show("interstitialBanner"));
    EXPECT_TRUE(video.inject("completed"));
    EXPECT_EQ(names(events),
              (std::vector<std::string>{"rewardedVideo:displayed", "rewardedVideo:skipped",
                                        "interstitialBanner:completed"}));
    // The listener is told the placement and the trace is told the kind, so "interstitialBanner"
    // above is "interstitial" here.
    EXPECT_EQ(adLines(),
              (std::vector<std::string>{"rewardedVideo//shown", "rewardedVideo//displayed",
                                        "rewardedVideo//skipped", "interstitial//shown",
                                        "interstitial//completed"}));
}

}  // namespace
