// Shared visuals that need the engine running headless: the sparkle and the overlay line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app.h"
#include "engine/particles/particle_emitter.h"
#include "modules/moduleParticleSystem.h"

namespace {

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
    hangman::ParticleSystem& sparkle_;
};

TEST(Sparkle, GoesWithTheScreenItBurstOn) {
    engine::App app({}, headless());
    ASSERT_TRUE(app.start());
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
    EXPECT_EQ(app.stage().effects().numChildren(), 0);

    sparkle.DestroyParticle();  // the emitter is gone already: nothing to remove
    sparkle.ShowParticle(0, 0);
    ASSERT_TRUE(sparkle.active());
    const auto& burst = app.stage().effects().child(0);
    EXPECT_EQ(burst.x(), 320);
    EXPECT_EQ(burst.y(), 480);
}

}  // namespace
