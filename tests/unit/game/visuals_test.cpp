// Shared visuals that need the engine running headless: the sparkle and the overlay line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app.h"
#include "engine/display/text.h"
#include "engine/particles/particle_emitter.h"
#include "services/debugOverlay.h"
#include "ui/particleSystem.h"

namespace {

// Both tests start from these options. The fixed clock gives every run the same start time, and
// the documents and temp folders sit under the system temp directory, away from the source tree
// that supplies the resources.
engine::AppOptions headless() {
    engine::AppOptions o;
    o.headless = true;
    o.clockEpoch = 1'700'000'000;
    o.resourcesDir = QUENDO_SOURCE_DIR;
    const auto root = std::filesystem::temp_directory_path() / "game_visuals_test";
    o.documentsDir = (root / "docs").string();
    o.tempDir = (root / "tmp").string();
    return o;
}

// A screen that bursts as it opens, as the result screens do.
class Bursting : public engine::Scene {
public:
    explicit Bursting(hangman::ParticleSystem& sparkle) : sparkle_(sparkle) {}
    void create(const nlohmann::json&) override { sparkle_.ShowParticle(320, 240); }

private:
    // Borrowed, not owned: the test's ParticleSystem has to be alive whenever create() runs.
    hangman::ParticleSystem& sparkle_;
};

TEST(Sparkle, GoesWithTheScreenItBurstOn) {
    engine::App app({}, headless());
    ASSERT_TRUE(app.start());
    // Declared after app, so it is destroyed first, while the app it was built on still exists.
    hangman::ParticleSystem sparkle(app);
    app.scenes().registerScene("quiet", [] { return std::make_unique<engine::Scene>(); });
    app.scenes().registerScene("bursting", [&] { return std::make_unique<Bursting>(sparkle); });

    app.scenes().gotoScene("bursting", "fade", 400);
    app.runFrame();
    ASSERT_TRUE(sparkle.active()) << "a burst made while the screen opens belongs to it";
    app.runFrame();
    app.scenes().gotoScene("quiet", "fade", 400);
    app.runFrame();
    EXPECT_FALSE(sparkle.active());
    // active() reports only the system's own view; the empty effects layer shows that the emitter
    // has left the stage too.
    EXPECT_EQ(app.stage().effects().numChildren(), 0);

    sparkle.DestroyParticle();  // the emitter is gone already: nothing to remove
    sparkle.ShowParticle(0, 0);
    // Has to stop the test on failure, since child(0) below needs an emitter in the layer.
    ASSERT_TRUE(sparkle.active());
    const auto& burst = app.stage().effects().child(0);
    // The burst was asked for at (0, 0) yet sits at (320, 480), so the arguments are not used as
    // plain stage coordinates.
    EXPECT_EQ(burst.x(), 320);
    EXPECT_EQ(burst.y(), 480);
}

TEST(DebugOverlay, TheLineFitsTheScreenWithTheTransitionsLast) {
    engine::AppOptions o = headless();
    o.dev = true;
    engine::App app({}, o);
    ASSERT_TRUE(app.start());
    hangman::DebugOverlay overlay(app);
    overlay.start();
    const float room = 640 - 2 * hangman::DebugOverlay::kMargin;

    // Figures far beyond a real run's, in the bar's own font and size.
    const std::string longest =
        hangman::DebugOverlay::line({60, 999.99, 9999.99, 99999, 999, 9999});
    EXPECT_TRUE(longest.ends_with("Trans 9999")) << longest;
    engine::TextStyle style;
    style.size = hangman::DebugOverlay::kFontSize;
    style.align = engine::TextAlign::Left;
    engine::Text probe(app.resources(), longest, style);
    // Without this lower bound, a line measured with no glyphs would have almost no width and pass
    // the fit check below.
    EXPECT_GT(probe.width(), 300) << "the system font is there";
    EXPECT_LE(probe.width(), room);

    // One running tween gives the count in "Trans 1"; no frame runs before refresh(), so it cannot
    // finish first.
    app.tweens().to(app.stage().overlay(), {.alpha = 0.5f}, 1000);
    overlay.refresh();
    const engine::Text& shown = *overlay.text();
    EXPECT_TRUE(shown.text().ends_with("Trans 1")) << shown.text();
    EXPECT_LE(shown.width(), room);
    EXPECT_EQ(shown.style().size, hangman::DebugOverlay::kFontSize);
}

}  // namespace
