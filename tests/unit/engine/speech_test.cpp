/*
 * Drives Speech the way news reaches it from the accessible layer: calls on the layer go through
 * its listener into Speech::hear, and a fake speaker writes the resulting calls to a log. The
 * tests compare that log with the expected order. Nothing is said until Speech is both enabled and
 * prepared. News that comes while it is enabled but not prepared is kept, and news that comes
 * while it is disabled is dropped.
 */
#include "engine/platform/speech.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/automation/trace.h"
#include "engine/platform/accessibility.h"

namespace engine {
namespace {

// Writes down what it is asked, as "say TEXT", "cancel" and "language TAG".
class FakeSpeaker : public Speaker {
public:
    explicit FakeSpeaker(std::vector<std::string>& log) : log_(log) {}
    bool usable() const override { return usable_; }
    void probe() override { log_.push_back("probe"); }
    void say(const std::string& text) override { log_.push_back("say " + text); }
    void cancel() override { log_.push_back("cancel"); }
    void setLanguage(const std::string& tag) override { log_.push_back("language " + tag); }
    bool usable_ = true;

private:
    std::vector<std::string>& log_;
};

// The accessible layer as the App wires it: every piece of news goes to the speech.
struct Wired {
    Trace trace;
    Accessibility layer{trace, false};
    // Declared before speech so that it is destroyed after it; the fake speaker holds a reference
    // to this vector.
    std::vector<std::string> log;
    FakeSpeaker* speaker = nullptr;
    std::unique_ptr<Speech> speech;

    Wired() {
        auto fake = std::make_unique<FakeSpeaker>(log);
        // The raw pointer is taken before the move, since Speech owns the fake afterwards.
        speaker = fake.get();
        speech = std::make_unique<Speech>(std::move(fake));
        layer.setListener(
            [this](const char* kind, const std::string& text) { speech->hear(kind, text); });
    }
};

TEST(Speech, SaysTheNewsInTurnAndAnAlertCutsIn) {
    Wired w;
    w.speech->setEnabled(true);
    w.speech->prepare();
    // Enabling and preparing log a probe, which is dropped here so that the log holds just the
    // news.
    w.log.clear();
    w.layer.screen("Title");
    w.layer.focus("Play");
    w.layer.focus("Play");  // a repeat is no news
    w.layer.announce("Two lives left");
    w.layer.announce("Quit the game?", Politeness::Assertive);
    w.layer.focus("OK");
    // A new screen makes what was said about the last one stale, as an alert does.
    const std::vector<std::string> expected{
        "cancel", "say Title",          "say Play", "say Two lives left",
        "cancel", "say Quit the game?", "say OK"};
    EXPECT_EQ(w.log, expected);
}

TEST(Speech, SaysNothingUntilAskedAndStopsWhenTurnedOff) {
    Wired w;
    w.speech->prepare();
    w.layer.screen("Title");
    w.layer.announce("Hello", Politeness::Assertive);
    EXPECT_TRUE(w.log.empty());

    w.speech->setEnabled(true);
    EXPECT_EQ(w.log, std::vector<std::string>{"probe"});  // connects ahead of the news
    w.layer.focus("Play");
    // Turning speech off also cuts short what is being said, hence the cancel; Settings then
    // leaves no entry.
    w.speech->setEnabled(false);
    w.layer.focus("Settings");
    const std::vector<std::string> expected{"probe", "say Play", "cancel"};
    EXPECT_EQ(w.log, expected);
}

TEST(Speech, OpensNothingBeforeTheFirstFrameAndKeepsTheLatestNewsForThen) {
    Wired w;
    w.speech->setEnabled(true);
    w.speech->setLanguage("pt-BR");
    for (int i = 0; i < 12; ++i) w.layer.announce("news " + std::to_string(i));
    EXPECT_TRUE(w.log.empty());
    w.speech->prepare();
    // Two entries of set-up and eight of news: of the twelve announcements 0 to 11 the oldest four
    // are dropped, which leaves 4 to 11.
    ASSERT_EQ(w.log.size(), 2u + 8u);
    EXPECT_EQ(w.log[0], "language pt-BR");
    EXPECT_EQ(w.log[1], "probe");
    EXPECT_EQ(w.log[2], "say news 4");
    EXPECT_EQ(w.log.back(), "say news 11");
}

TEST(Speech, OffersTheOptionOnlyWhereTheSpeakerAnswers) {
    EXPECT_FALSE(Speech().available());
    Wired w;
    EXPECT_TRUE(w.speech->available());
    w.speaker->usable_ = false;
    EXPECT_FALSE(w.speech->available());
}

}  // namespace
}  // namespace engine
