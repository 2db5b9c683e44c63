/*
 * Drives a headless app one frame at a time and checks the order of work in a frame, the clean-up
 * on leaving a scene, the virtual clock, when the screen is redrawn, and the exit status of a run.
 * The behaviour tests share a fixture with a started app and a log that its scene writes to; tests
 * needing other options build their own app. The picture tests follow one path: build a still
 * scene, ask for a shot, run one more frame, then load the PNG and read single pixels. Options,
 * documents and shots all live under one fixed folder in the system's temporary folder, so file
 * names must differ between tests and an old shot can still be there.
 */
#include "engine/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/particles/particle_emitter.h"

namespace {

// The clock starts at a fixed second, so time depends on the frames run and not on the machine. No
// resources folder is set; a test that needs real pictures or glyphs adds it to the returned copy.
engine::AppOptions headless() {
    engine::AppOptions o;
    o.headless = true;
    o.clockEpoch = 1'700'000'000;
    o.documentsDir = (std::filesystem::temp_directory_path() / "engine_app_test/docs").string();
    o.tempDir = (std::filesystem::temp_directory_path() / "engine_app_test/tmp").string();
    return o;
}

class Recorder : public engine::Scene {
public:
    Recorder(engine::App& app, std::vector<std::string>& log) : app_(app), log_(log) {}
    void create(const nlohmann::json&) override {
        log_.push_back("create");
        // Far longer than any test here runs, so the timer is still pending when the scene is left
        // and can only go by being cancelled.
        app_.timers().after(10'000, [](const engine::TimerEvent&) {});
    }
    void destroy() override { log_.push_back("destroy"); }

private:
    engine::App& app_;
    std::vector<std::string>& log_;
};

// A new app for each test, already started, with the scene "s" registered but not entered: a test
// chooses when create() is logged.
class AppTest : public ::testing::Test {
protected:
    AppTest() : app_({}, headless()) {
        EXPECT_TRUE(app_.start());
        app_.scenes().registerScene("s", [this] { return std::make_unique<Recorder>(app_, log_); });
    }
    // Declared before app_ on purpose: members are destroyed in reverse order, so the log outlives
    // the app and any scene that still holds a reference to it.
    std::vector<std::string> log_;
    engine::App app_;
};

TEST_F(AppTest, OneFrameRunsItsStepsInOrder) {
    auto& button = app_.stage().overlay().add<engine::Rect>(100, 100);
    // Without setAnchor a shape is placed by its centre, so the button covers 0 to 100 on both
    // axes and the press at (50, 50) hits its middle.
    button.setPosition(50, 50);
    // Logs every phase it is given. The test sends a press and no release, which is why "touch" is
    // expected once.
    button.setTouchHandler([this](const engine::TouchEvent&) {
        log_.push_back("touch");
        return true;
    });
    app_.timers().after(0, [this](const engine::TimerEvent&) { log_.push_back("timer"); });
    app_.addFrameListener([this](const engine::FrameEvent&) {
        log_.push_back("frame");
        // Asked for from inside the listener, after "frame" is logged, so "create" in the same
        // runFrame() shows that a scene requested during a frame is made before that frame ends.
        // The name check keeps a later frame from asking again.
        if (app_.scenes().currentName().empty()) app_.scenes().gotoScene("s", "fade", 0);
    });
    app_.input().press(50, 50);
    app_.runFrame();
    const std::vector<std::string> expected = {"touch", "timer", "frame", "create"};
    EXPECT_EQ(log_, expected);
}

TEST_F(AppTest, LeavingASceneCancelsEveryTimerAndTweenAndItsEffects) {
    app_.scenes().gotoScene("s", "fade", 0);
    app_.runFrame();
    // In the global layer, so that two things are told apart at the end: the tween on this box is
    // cancelled, while the box itself stays.
    auto& box = app_.stage().global().add<engine::Rect>(10, 10);
    app_.tweens().to(box, {.x = 100}, 1000);
    app_.stage().effects().add<engine::Rect>(10, 10);
    // The one timer is the recorder's own; this makes the later zero mean a cancelled timer and
    // not one that was never started.
    ASSERT_EQ(app_.timers().count(), 1u);
    app_.scenes().removeScene("s");
    app_.runFrame();
    EXPECT_EQ(app_.timers().count(), 0u);
    EXPECT_EQ(app_.tweens().count(), 0u);
    EXPECT_EQ(app_.stage().effects().numChildren(), 0) << "a burst goes with its screen";
    EXPECT_EQ(app_.stage().global().numChildren(), 1) << "the global layer stays";
    EXPECT_EQ(log_.back(), "destroy");
}

TEST_F(AppTest, FrameListenersMayRemoveThemselvesAndAddOthers) {
    int first = 0, second = 0, added = 0;
    // Declared apart from its assignment because the lambda captures it by reference and reads it
    // only when a frame runs, after addFrameListener() has returned.
    int id = 0;
    id = app_.addFrameListener([&](const engine::FrameEvent&) {
        ++first;
        // The lambda goes on using its captures after this call, so removing a listener must not
        // destroy the callback while it is running.
        app_.removeFrameListener(id);
        app_.addFrameListener([&](const engine::FrameEvent&) { ++added; });
    });
    app_.addFrameListener([&](const engine::FrameEvent&) { ++second; });
    app_.runFrame();
    EXPECT_EQ(added, 0) << "a listener added during the walk starts next frame";
    app_.runFrame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(added, 1);
    // The second listener and the added one; the first removed itself in frame one.
    EXPECT_EQ(app_.frameListenerCount(), 2u);
}

TEST_F(AppTest, VirtualClockAndFrameEvents) {
    std::vector<double> deltas;
    app_.addFrameListener([&](const engine::FrameEvent& e) { deltas.push_back(e.deltaMs); });
    for (int i = 0; i < 3; ++i) app_.runFrame();
    // The first frame has no frame before it, so its delta is 0. The two steps after it add up to
    // far less than a second, so the wall clock below still shows its starting value.
    EXPECT_EQ(deltas, (std::vector<double>{0, engine::Clock::kFrameMs, engine::Clock::kFrameMs}));
    EXPECT_EQ(app_.clock().wallSeconds(), 1'700'000'000);
    EXPECT_EQ(app_.frame(), 3u);
}

TEST_F(AppTest, CaptureWritesALogicalSizePng) {
    auto& r = app_.stage().global().add<engine::Rect>(640, 960);
    r.setPosition(320, 480);
    const auto path = std::filesystem::temp_directory_path() / "engine_app_test/shot.png";
    // A file left by an earlier run would let the test pass without a new shot.
    std::filesystem::remove(path);
    app_.captureScreen(path.string());
    app_.runFrame();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    unsigned char header[24];
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores numbers with the high byte first. After the 8-byte signature and the 8 bytes of
    // IHDR length and type come the width at 16 and the height at 20, so 24 bytes are enough. A
    // width of 640 is the bytes 0, 0, 2, 128: 2 * 256 + 128.
    const auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 960);
}

// Only frames in which something on screen changed are drawn; logic runs in every frame.
TEST_F(AppTest, FramesWithoutAChangeAreNotDrawn) {
    auto& box = app_.stage().global().add<engine::Rect>(10, 10);
    int logic = 0;
    app_.addFrameListener([&](const engine::FrameEvent&) { ++logic; });
    // Draws the new box, so that the first measurement starts from a settled screen.
    app_.runFrame();
    // Makes one change, runs exactly one frame and returns how many were drawn: 0 or 1.
    const auto drawnAfter = [&](const std::function<void()>& change) {
        const std::uint64_t before = app_.framesDrawn();
        change();
        app_.runFrame();
        return app_.framesDrawn() - before;
    };
    EXPECT_EQ(drawnAfter([] {}), 0u) << "nothing changed";
    EXPECT_EQ(drawnAfter([&] { box.setX(box.x()); }), 0u) << "the same value again";
    EXPECT_EQ(drawnAfter([&] { box.setX(5); }), 1u);
    EXPECT_EQ(drawnAfter([&] { box.setFillColor({1, 0, 0, 1}); }), 1u);
    EXPECT_EQ(drawnAfter([&] { box.toFront(); }), 0u) << "already on top";
    EXPECT_EQ(drawnAfter([&] { app_.stage().global().add<engine::Rect>(4, 4); }), 1u);
    EXPECT_EQ(drawnAfter([&] { box.removeSelf(); }), 1u);
    EXPECT_EQ(drawnAfter([] {}), 0u);
    // One settling frame and eight measured ones, drawn or not.
    EXPECT_EQ(logic, 9) << "the logic of every frame ran";

    auto& moving = app_.stage().global().add<engine::Rect>(10, 10);
    app_.tweens().to(moving, {.x = 100}, 100);
    // This frame draws the newly added box, leaving the tween as the only reason for the next one
    // to be drawn.
    app_.runFrame();
    EXPECT_EQ(drawnAfter([] {}), 1u) << "a running tween changes its object";
    // The tween lasts 100 ms, about 6 frames, so ten more take it well past its end.
    for (int i = 0; i < 10; ++i) app_.runFrame();
    EXPECT_EQ(drawnAfter([] {}), 0u) << "the tween has ended";

    app_.setFullRedraw(true);
    EXPECT_EQ(drawnAfter([] {}), 1u) << "the full-redraw mode draws every frame";
}

// A shot taken in a frame that was not drawn is the picture on screen, not an empty one.
TEST_F(AppTest, ShotOfAnUndrawnFrameShowsThePicture) {
    auto& r = app_.stage().global().add<engine::Rect>(20, 20);
    r.setPosition(100, 100);
    r.setFillColor({0, 1, 0, 1});
    app_.runFrame();
    // The first frame draws the square; this one has nothing to draw, so the shot is taken from a
    // screen at rest.
    app_.runFrame();
    const auto path = std::filesystem::temp_directory_path() / "engine_app_test/still.png";
    std::filesystem::remove(path);
    const std::uint64_t drawn = app_.framesDrawn();
    app_.captureScreen(path.string());
    app_.runFrame();
    // Taking a shot must not count as a change that forces a redraw.
    EXPECT_EQ(app_.framesDrawn(), drawn);
    SDL_Surface* shot = IMG_Load(path.string().c_str());
    ASSERT_NE(shot, nullptr);
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, so px[1] is
    // green whatever format the PNG was loaded in. The pointer leads into this surface and must be
    // read before it is freed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + 100 * rgba->pitch + 100 * 4;
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[0], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

// The motion setting reaches scene changes: a slide of half a second plays as a cross-fade
// of about 11 frames, the screen standing still.
TEST_F(AppTest, ReducedMotionShortensMovingSceneChanges) {
    const auto framesOf = [&](const char* effect) {
        app_.scenes().gotoScene("s", effect, 500);
        app_.runFrame();
        int frames = 0;
        // The cap of 100 ends the loop if a transition never finishes; the count then fails the
        // expectation instead of hanging the test.
        for (; app_.scenes().inTransition() && frames < 100; ++frames) {
            EXPECT_FLOAT_EQ(app_.scenes().current()->view().x(), 0) << effect;
            app_.runFrame();
        }
        return frames;
    };
    app_.setReducedMotion(true);
    // At about 60 frames a second, 500 ms is 30 frames, so 11 shows the slide was shortened as
    // well as held still.
    EXPECT_NEAR(framesOf("slideLeft"), 11, 1);
    EXPECT_NEAR(framesOf("fade"), 30, 1) << "a fade keeps its time";
    app_.setReducedMotion(false);
    EXPECT_NEAR(framesOf("crossFade"), 30, 1);
}

// The high-contrast switch redraws a still screen at once: the sky around a white text turns
// to its dark plate, and back when it is turned off.
TEST(AppHighContrast, TheSwitchRedrawsEveryTextOnItsPlate) {
    engine::AppOptions o = headless();
    // The test needs a text with real ink to find a pixel beside it, so the source tree serves as
    // the resources folder.
    o.resourcesDir = QUENDO_SOURCE_DIR;
    engine::App app({}, o);
    ASSERT_TRUE(app.start());
    auto& sky = app.stage().sceneLayer().add<engine::Rect>(640, 960);
    sky.setAnchor(0, 0);
    sky.setFillColor(engine::Color::rgb255(120, 200, 255));
    auto& text = app.stage().sceneLayer().add<engine::Text>(app.resources(), "Play",
                                                            engine::TextStyle{"", 40});
    text.setPosition(320, 480);
    const engine::Bounds ink = text.inkBounds();
    ASSERT_FALSE(ink.empty());
    // Just left of the first glyph, inside the plate's rim.
    const int x = static_cast<int>(ink.xMin) - 3, y = static_cast<int>((ink.yMin + ink.yMax) / 2);
    app.runFrame();
    app.runFrame();
    const auto path = std::filesystem::temp_directory_path() / "engine_app_test/contrast.png";
    // Blue alone tells the two states apart: 255 in the sky, near 0 on the plate. The white glyphs
    // have a blue of 255 too, so the pixel has to lie outside the ink or the plate would never be
    // seen.
    const auto beside = [&] {
        app.captureScreen(path.string());
        app.runFrame();
        SDL_Surface* shot = IMG_Load(path.string().c_str());
        EXPECT_NE(shot, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* px = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        const int blue = px[2];
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
        return blue;
    };
    EXPECT_EQ(beside(), 255) << "the sky";
    const std::uint64_t drawn = app.framesDrawn();
    app.setHighContrast(true);
    EXPECT_LT(beside(), 40) << "the dark plate";
    // The one frame run by beside() was drawn, and nothing but the switch changed, so the switch
    // itself must ask for the redraw.
    EXPECT_EQ(app.framesDrawn(), drawn + 1);
    app.setHighContrast(false);
    EXPECT_EQ(beside(), 255);
}

TEST(AppRun, FramesOptionQuitsWithStatusZero) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "in the browser build the page runs the loop, not run()";
#endif
    engine::AppOptions o = headless();
    o.frames = 4;
    engine::App app({}, o);
    // start() is not called first: run() has to do the starting as well.
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.frame(), 4u);
}

TEST(AppRun, BadScriptStopsBeforeTheFirstFrame) {
    const auto script = std::filesystem::temp_directory_path() / "engine_app_test/bad.script";
    // No app exists yet in this test, so the folder has to be made here.
    std::filesystem::create_directories(script.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the app reads it. The bad command is on the second line: a frame count of 0 shows the script
    // is checked whole before any of it is played.
    std::ofstream(script) << "wait 1\nfly 3\n";
    engine::AppOptions o = headless();
    o.scriptPath = script.string();
    engine::App app({}, o);
    EXPECT_EQ(app.run(), 2);
    EXPECT_EQ(app.frame(), 0u);
}

}  // namespace

TEST(AppDraw, ParticlesDoNotTintPicturesThatShareTheirTexture) {
    // Small pictures share atlas pages; a burst's vertex colours must stay its own.
    engine::AppOptions o = headless();
    o.resourcesDir = QUENDO_SOURCE_DIR;
    engine::App app({}, o);
    ASSERT_TRUE(app.start());
    auto& picture = app.stage().global().add<engine::Image>(app.resources(),
                                                            "data/graphic/hi/gamePlay/btBack.png");
    picture.setPosition(100, 100);
    engine::ParticleParams params;
    params.textureFileName = "data/graphic/particule/sparkle.png";
    // Pure green, so a tint leaking onto white would take its red and blue to 0 and leave green at
    // 255; that is why only red and blue are checked.
    params.startColor = params.finishColor = {0, 1, 0, 1};
    params.particleLifespan = 2;
    auto& burst = app.stage().global().add<engine::ParticleEmitter>(params, 1);
    burst.setPosition(400, 400);
    engine::driveEmitter(app, burst);
    // The picture is drawn before the burst in each frame, so a colour left on a shared texture
    // could show on it only from the following frame.
    for (int i = 0; i < 5; ++i) app.runFrame();
    const auto path = std::filesystem::temp_directory_path() / "engine_app_test/tint.png";
    app.captureScreen(path.string());
    app.runFrame();
    SDL_Surface* shot = IMG_Load(path.string().c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + 100 * rgba->pitch + 100 * 4;
    EXPECT_EQ(px[0], 255) << "the picture's white centre keeps its red";
    EXPECT_EQ(px[2], 255) << "and its blue";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

namespace {

// A screen of one colour with a white plate on it.
class PlateScene : public engine::Scene {
public:
    // plateX is the plate's centre. The scenes below use 480 and 160, so the plates span 430 to
    // 530 and 110 to 210 and each lies over the other scene's bare background.
    PlateScene(engine::Color background, float plateX) : background_(background), plateX_(plateX) {}
    void create(const nlohmann::json&) override {
        auto& bg = view().add<engine::Rect>(640, 960);
        bg.setAnchor(0, 0);
        bg.setFillColor(background_);
        auto& plate = view().add<engine::Rect>(100, 100);
        plate.setPosition(plateX_, 480);
        plate.setFillColor(engine::Color::white());
    }

private:
    engine::Color background_;
    float plateX_;
};

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const std::string& path, int x, int y) {
    SDL_Surface* shot = IMG_Load(path.c_str());
    // An unreadable shot gives -1 in each channel, a value no real pixel has, so the caller's
    // expectations fail without a crash. The position is not checked and must lie inside the
    // picture.
    if (!shot) return {-1, -1, -1};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const Pixel p{px[0], px[1], px[2]};
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    return p;
}

}  // namespace

TEST(AppDraw, ScreenChangesBlendTheWholeScreensNotEachObject) {
    engine::App app({}, headless());
    ASSERT_TRUE(app.start());
    app.scenes().registerScene("red", [] {
        return std::make_unique<PlateScene>(engine::Color{1, 0, 0, 1}, 480);
    });
    app.scenes().registerScene("blue", [] {
        return std::make_unique<PlateScene>(engine::Color{0, 0, 1, 1}, 160);
    });
    const auto dir = std::filesystem::temp_directory_path() / "engine_app_test";
    const std::string shot = (dir / "blend.png").string();

    // Cross-fade half way: the new plate lies over the old red alone, not over its own blue.
    app.scenes().gotoScene("red", "fade", 0);
    app.runFrame();
    app.scenes().gotoScene("blue", "crossFade", 20 * engine::Clock::kFrameMs);
    app.runFrame();
    for (int i = 0; i < 10; ++i) app.runFrame();
    app.captureScreen(shot);
    app.runFrame();
    // With the new screen at half opacity, white over red gives (255, 128, 128). Blending object
    // by object would first turn the red to (128, 0, 128) and then give (191, 128, 191), which
    // fails both the red and the equal green and blue.
    const Pixel plate = pixelAt(shot, 160, 480);
    EXPECT_EQ(plate.r, 255) << "the old screen's red, then the plate: both full red";
    EXPECT_NEAR(plate.g, plate.b, 2) << "no blue of the new background under the plate";
    EXPECT_GT(plate.g, 60);
    EXPECT_LT(plate.g, 200);
    const Pixel oldPlate = pixelAt(shot, 480, 480);
    EXPECT_EQ(oldPlate.b, 255) << "the old plate under the new blue";
    // White under blue at share a keeps 255 * (1 - a) of its red, while the new plate shows 255 *
    // a of green, so the two add up to 255 whichever frame the shot caught.
    EXPECT_NEAR(oldPlate.r, 255 - plate.g, 2) << "at the same share";

    // A fade, in its second half: the new screen over black, as one picture.
    for (int i = 0; i < 20; ++i) app.runFrame();
    app.scenes().gotoScene("red", "fade", 20 * engine::Clock::kFrameMs);
    for (int i = 0; i < 16; ++i) app.runFrame();
    app.captureScreen(shot);
    app.runFrame();
    // A point clear of both plates. The bounds below make sure the fade is still under way,
    // neither black nor at full red.
    const Pixel background = pixelAt(shot, 320, 100);
    const Pixel second = pixelAt(shot, 480, 480);
    EXPECT_GT(background.r, 40);
    EXPECT_LT(background.r, 220);
    // At an opacity of 0.6, for example, the red background reads 153 and the white plate 153 in
    // green and blue.
    EXPECT_NEAR(second.g, background.r, 2) << "white at the same opacity as the red around it";
    EXPECT_NEAR(second.b, background.r, 2);
}
