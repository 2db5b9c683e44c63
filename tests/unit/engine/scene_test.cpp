/*
 * Drives engine::SceneManager through scene changes and checks the order of hooks, where the views
 * stand during a transition, and what becomes of a scene's listeners. Requests such as gotoScene
 * and removeScene are queued, and nothing happens until update() or App::runFrame() applies them,
 * so the tests pair a request with an update and then step time by hand. SceneManagerTest uses a
 * bare manager with a shared log, LeavingPictures adds a picture of the screen being left, and
 * SceneSubscriptions runs a headless App with real input, frames and alerts. Member order in the
 * fixtures matters, because scenes hold references into them.
 */
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/automation/trace.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "support/temp_dir.h"

namespace {

using engine::ScenePhase;

// Scenes that write every hook call into one shared log.
class LoggingScene : public engine::Scene {
public:
    explicit LoggingScene(std::vector<std::string>& log) : log_(log) {}
    void create(const nlohmann::json& params) override {
        // dump() writes compact JSON, so a scene opened without params logs "a.create {}" and one
        // given {{"n", 1}} logs {"n":1}.
        log_.push_back(name() + ".create " + params.dump());
        view().add<engine::Group>();
    }
    void show(ScenePhase p) override {
        log_.push_back(name() + (p == ScenePhase::Will ? ".willShow" : ".didShow"));
    }
    void hide(ScenePhase p) override {
        log_.push_back(name() + (p == ScenePhase::Will ? ".willHide" : ".didHide"));
    }
    void destroy() override { log_.push_back(name() + ".destroy"); }

private:
    std::vector<std::string>& log_;
};

// The scenes and the destroy hook write into one log, so a test can check the order between them
// as well as within one scene.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() : scenes_(layer_, trace_) {
        for (const char* n : {"a", "b"}) {
            // The factory passes no name, yet the log lines carry one: the manager must have named
            // the scene before it calls create().
            scenes_.registerScene(n, [this] { return std::make_unique<LoggingScene>(log_); });
        }
        scenes_.setDestroyHook([this](const std::string& n) { log_.push_back("hook " + n); });
    }
    std::vector<std::string> log_;  // first: the scenes write into it until they are gone
    // The manager is built from layer_ and trace_, so both must be declared above scenes_: members
    // are built in this order and destroyed in reverse.
    engine::Group layer_;
    engine::Trace trace_;
    engine::SceneManager scenes_;
};

TEST_F(SceneManagerTest, ChangesWaitForUpdateAndDestroyBeforeTheNextCreate) {
    scenes_.gotoScene("a", "fade", 0);
    EXPECT_TRUE(log_.empty()) << "a request, applied after the frame";
    scenes_.update(16);
    scenes_.gotoScene("b", "slideLeft", 100, {{"n", 1}});
    scenes_.update(16);
    // With duration 0, "a" gets create, willShow and didShow in a single update. The change to "b"
    // lasts 100 ms and only 16 have been passed, so its list stops at willShow. The old scene is
    // gone, hook included, before the new one is created.
    const std::vector<std::string> expected = {"a.create {}", "a.willShow",         "a.didShow",
                                               "a.willHide",  "a.didHide",          "a.destroy",
                                               "hook a",      "b.create {\"n\":1}", "b.willShow"};
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(layer_.numChildren(), 1) << "the old view is gone";
    EXPECT_EQ(scenes_.currentName(), "b");
}

TEST_F(SceneManagerTest, TransitionEndsWithDidShowAndLeavesTheViewInPlace) {
    scenes_.gotoScene("a", "zoomOutInFadeRotate", 100);
    // A step of 0 ms applies the request and leaves the effect at its start, where the view is
    // still clear.
    scenes_.update(0);
    engine::Group& view = scenes_.current()->view();
    EXPECT_LT(view.alpha(), 0.01f);
    scenes_.update(50);
    EXPECT_NEAR(view.alpha(), 0.5f, 0.01f);
    EXPECT_TRUE(scenes_.inTransition());
    // 50 + 60 = 110 ms overshoots the 100 ms effect on purpose: the view must land exactly at
    // rest, not go past it.
    scenes_.update(60);
    EXPECT_FALSE(scenes_.inTransition());
    EXPECT_EQ(log_.back(), "a.didShow");
    EXPECT_FLOAT_EQ(view.alpha(), 1);
    EXPECT_FLOAT_EQ(view.xScale(), 1);
    EXPECT_FLOAT_EQ(view.x(), 0);
    EXPECT_FLOAT_EQ(view.rotation(), 0);
}

TEST_F(SceneManagerTest, EveryEffectNameIsAcceptedAndEndsAtRest) {
    // Pins the size of the list, so adding or dropping an effect means changing this number too.
    ASSERT_EQ(engine::SceneManager::effects().size(), 20u);
    for (const std::string& effect : engine::SceneManager::effects()) {
        // The scene is picked by the length of the effect's name, so two names of like parity in a
        // row ask for the scene that is already current, and that must run a transition as well.
        scenes_.gotoScene(effect.size() % 2 ? "a" : "b", effect, 100);
        scenes_.update(0);
        scenes_.update(30);
        const engine::Group& view = scenes_.current()->view();
        EXPECT_TRUE(scenes_.inTransition()) << effect;
        scenes_.update(100);
        // The screen's centre is sent through the whole matrix, so a leftover shift or scale would
        // show in x even if the single fields were not looked at.
        EXPECT_FLOAT_EQ(view.localMatrix().apply({320, 480}).x, 320) << effect;
        EXPECT_FLOAT_EQ(view.alpha(), 1) << effect;
    }
}

TEST_F(SceneManagerTest, ZoomKeepsTheScreenCentreFixed) {
    scenes_.gotoScene("a", "zoomInOutRotate", 100);
    scenes_.update(0);
    // Sampled at 40 of 100 ms, while the view is scaled and turned; only a pivot at (320, 480)
    // keeps that point in place.
    scenes_.update(40);
    const engine::Point c = scenes_.current()->view().localMatrix().apply({320, 480});
    EXPECT_NEAR(c.x, 320, 0.01);
    EXPECT_NEAR(c.y, 480, 0.01);
}

TEST_F(SceneManagerTest, UnknownSceneIsReportedNotFatal) {
    scenes_.gotoScene("a", "fade", 0);
    scenes_.update(0);
    scenes_.gotoScene("zzz");
    scenes_.update(0);
    // The bad name must be found before the old scene is taken down, or the player would be left
    // with no screen at all.
    EXPECT_EQ(scenes_.currentName(), "a");
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "a.destroy"), 0);
}

TEST_F(SceneManagerTest, RemoveSceneDestroysTheCurrentOneOnly) {
    scenes_.gotoScene("a", "fade", 0);
    scenes_.update(0);
    // "b" is registered but not current, so this request has to change nothing.
    scenes_.removeScene("b");
    scenes_.update(0);
    EXPECT_EQ(scenes_.currentName(), "a");
    scenes_.removeScene("a");
    scenes_.update(0);
    EXPECT_EQ(scenes_.currentName(), "");
    EXPECT_EQ(layer_.numChildren(), 0);
    EXPECT_EQ(log_.back(), "hook a");
}

TEST_F(SceneManagerTest, UnknownEffectFallsBackAndNegativeDurationTakesTheDefault) {
    scenes_.gotoScene("a", "wobble", -1);
    scenes_.update(0);
    // Stops one millisecond short of the default duration, then goes one past it, which pins the
    // length without relying on the exact last step.
    scenes_.update(engine::SceneManager::kDefaultDurationMs - 1);
    EXPECT_TRUE(scenes_.inTransition());
    scenes_.update(2);
    EXPECT_FALSE(scenes_.inTransition());
}

// A stand-in for the backend's picture of the leaving screen.
class LeavingPictures : public SceneManagerTest {
protected:
    LeavingPictures() {
        // Counts how often a picture is asked for and hands over a plain rectangle of screen size.
        // Anchored at its top left, it covers the screen at position (0, 0), so its x reads as the
        // distance moved.
        scenes_.setSnapshotter([this](engine::Group&) -> std::unique_ptr<engine::DisplayObject> {
            ++pictures_;
            auto r = std::make_unique<engine::Rect>(640, 960);
            r->setAnchor(0, 0);
            return r;
        });
        // Nothing is on screen before "a", so no picture is taken here and pictures_ is still 0
        // when a test begins.
        scenes_.gotoScene("a", "fade", 0);
        scenes_.update(0);
    }
    // Dereferences without a check: assert that leavingPicture() is not null before calling it.
    const engine::DisplayObject& leaving() const { return *scenes_.leavingPicture(); }
    int pictures_ = 0;
};

TEST_F(LeavingPictures, FadeTakesTheOldScreenAwayThenBringsTheNewOne) {
    scenes_.gotoScene("b", "fade", 400);
    scenes_.update(0);
    ASSERT_NE(scenes_.leavingPicture(), nullptr);
    EXPECT_EQ(leaving().name(), "a (leaving)");
    EXPECT_EQ(layer_.indexOf(leaving()), 0) << "under the new view";
    const engine::Group& view = scenes_.current()->view();
    EXPECT_TRUE(view.flattened().has_value()) << "the new screen fades as one picture";
    // The 400 ms split into two halves of 200. At 100 the old screen is at 1 - 100/200 = 0.5; at
    // 300 the new one is at (300 - 200)/200 = 0.5.
    scenes_.update(100);  // a quarter: the old screen half gone, the new one not yet shown
    EXPECT_NEAR(leaving().alpha(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(view.alpha(), 0);
    scenes_.update(200);  // three quarters
    EXPECT_FLOAT_EQ(leaving().alpha(), 0);
    EXPECT_NEAR(view.alpha(), 0.5f, 0.01f);
    scenes_.update(100);
    EXPECT_EQ(scenes_.leavingPicture(), nullptr);
    EXPECT_EQ(layer_.numChildren(), 1);
    EXPECT_FALSE(view.flattened().has_value());
    EXPECT_FLOAT_EQ(view.alpha(), 1);
}

TEST_F(LeavingPictures, CrossFadesAndSlidesMoveBothScreensAtOnce) {
    // Values at half time, 200 of 400 ms. Half the 640 width is 320: slideLeft has pushed the old
    // screen to -320 while the new one still has 320 to go, and fromRight moves the new one over
    // an old one that stays put.
    const struct {
        const char* effect;
        float leavingAlpha, leavingX, viewAlpha, viewX;
    } cases[] = {
        {"crossFade", 1, 0, 0.5f, 0}, {"slideLeft", 1, -320, 1, 320}, {"fromRight", 1, 0, 1, 320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        // Swaps between the two scenes, so each case has a different screen to leave.
        scenes_.gotoScene(scenes_.currentName() == "a" ? "b" : "a", c.effect, 400);
        scenes_.update(0);
        scenes_.update(200);
        ASSERT_NE(scenes_.leavingPicture(), nullptr);
        EXPECT_NEAR(leaving().alpha(), c.leavingAlpha, 0.01f);
        EXPECT_NEAR(leaving().x(), c.leavingX, 0.5f);
        EXPECT_NEAR(scenes_.current()->view().alpha(), c.viewAlpha, 0.01f);
        EXPECT_NEAR(scenes_.current()->view().x(), c.viewX, 0.5f);
        scenes_.update(200);
        EXPECT_EQ(scenes_.leavingPicture(), nullptr);
    }
}

// With motion reduced, whatever moves the screens becomes a short cross-fade in place;
// fades keep their own time.
TEST_F(LeavingPictures, ReducedMotionTurnsMovesIntoShortCrossFades) {
    scenes_.setReducedMotion(true);
    // All cases ask for 400 ms; those that move or turn the screens are cut to 180, the two fades
    // are not.
    const struct {
        const char* effect;
        double endsAfterMs;
    } cases[] = {{"slideLeft", 180}, {"fromBottom", 180}, {"zoomOutInFadeRotate", 180},
                 {"flip", 180},      {"crossFade", 400},  {"fade", 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        scenes_.gotoScene(scenes_.currentName() == "a" ? "b" : "a", c.effect, 400);
        scenes_.update(0);
        ASSERT_NE(scenes_.leavingPicture(), nullptr);
        const engine::Group& view = scenes_.current()->view();
        const bool fade = std::string(c.effect) == "fade";
        // Here ms is the time already passed when the checks run. For 180 the last round is ms =
        // 170, and its update reaches 180; the update after the loop is slack for rounding.
        for (double ms = 0; ms < c.endsAfterMs - 1; ms += 10) {
            ASSERT_TRUE(scenes_.inTransition()) << ms;
            // The cast gives both list entries one type, which the loop needs to deduce it.
            for (const engine::DisplayObject* o :
                 {static_cast<const engine::DisplayObject*>(&view), scenes_.leavingPicture()}) {
                EXPECT_FLOAT_EQ(o->x(), 0) << ms;
                EXPECT_FLOAT_EQ(o->y(), 0) << ms;
                EXPECT_FLOAT_EQ(o->xScale(), 1) << ms;
                EXPECT_FLOAT_EQ(o->rotation(), 0) << ms;
            }
            // Left out for "fade", whose two halves follow one another, so its alphas are not ms
            // over the duration.
            if (!fade) {
                EXPECT_FLOAT_EQ(leaving().alpha(), 1) << "the old screen stays whole under";
                EXPECT_NEAR(view.alpha(), ms / c.endsAfterMs, 0.01) << ms;
            }
            scenes_.update(10);
        }
        scenes_.update(10);
        EXPECT_FALSE(scenes_.inTransition());
        EXPECT_EQ(scenes_.leavingPicture(), nullptr);
    }
    scenes_.setReducedMotion(false);
    // Six cases starting from "a" end on "a" again, so going to "b" is a real change.
    scenes_.gotoScene("b", "slideLeft", 400);
    scenes_.update(0);
    scenes_.update(200);
    EXPECT_NEAR(scenes_.current()->view().x(), 320, 0.5f) << "moves again once it is off";
}

TEST_F(LeavingPictures, ARemovedScreenLeavesItsPictureOnlyForAChangeInTheSameFrame) {
    scenes_.removeScene("a");
    scenes_.gotoScene("b", "crossFade", 400);
    scenes_.update(0);
    ASSERT_NE(scenes_.leavingPicture(), nullptr) << "removed first, then left: still its picture";
    EXPECT_EQ(leaving().name(), "a (leaving)");
    scenes_.update(400);
    scenes_.removeScene("b");
    scenes_.update(0);
    EXPECT_EQ(scenes_.leavingPicture(), nullptr) << "nothing follows: nothing shown";
    EXPECT_EQ(layer_.numChildren(), 0);
    // One picture for leaving "a" and one for "b": the picture is taken on removal even when no
    // scene follows to show it over.
    EXPECT_EQ(pictures_, 2);
}

// What a listening scene heard, kept outside it so it can be read once the scene is gone.
struct Heard {
    int frames = 0, letters = 0, touches = 0, backs = 0;
    std::vector<int> answers;
};

// Registers one listener of each kind through itself, and asks a question when told to.
class ListeningScene : public engine::Scene {
public:
    explicit ListeningScene(Heard& heard) : heard_(heard) {}
    void create(const nlohmann::json& params) override {
        listenFrames([this](const engine::FrameEvent&) { ++heard_.frames; });
        listenKeys([this](const engine::KeyEvent& e) {
            // Only the press counts, so typing "a" once adds 1, not 2. Returning false passes the
            // key on to older listeners.
            if (e.phase == engine::KeyPhase::Down && e.name == "a") ++heard_.letters;
            return false;
        });
        listenTouches([this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Began) ++heard_.touches;
            return false;
        });
        listenBack([this] { ++heard_.backs; });
        // value() falls back to false when the key is absent, but it throws if params is not a
        // JSON object.
        if (params.value("ask", false)) {
            showAlert("Leave?", "", {"Yes", "No"}, [this](int b) { heard_.answers.push_back(b); });
        }
    }

private:
    Heard& heard_;
};

class SceneSubscriptions : public ::testing::Test {
protected:
    SceneSubscriptions() : app_({}, options()) {
        // EXPECT rather than ASSERT, since gtest's fatal checks return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(app_.start());
        app_.scenes().registerScene("listening",
                                    [this] { return std::make_unique<ListeningScene>(heard_); });
        app_.scenes().registerScene("quiet", [] { return std::make_unique<engine::Scene>(); });
        // Older than the scene's listeners, so it hears only the keys they let through.
        app_.input().addKeyListener([this](const engine::KeyEvent& e) {
            // The phase is not looked at, so one press and release of back adds 2.
            if (e.name == "back") ++backsBelow_;
            return false;
        });
    }
    engine::AppOptions options() const {
        engine::AppOptions o;
        o.headless = true;
        o.clockEpoch = 1'700'000'000;
        // Files go into this fixture's own temporary folder. options() runs while app_ is being
        // built, so dir_ must be declared before app_.
        o.documentsDir = (dir_ / "docs").string();
        o.tempDir = (dir_ / "tmp").string();
        return o;
    }
    // The default is an empty object rather than null, as ListeningScene reads params with
    // value().
    void open(nlohmann::json params = nlohmann::json::object()) {
        app_.scenes().gotoScene("listening", "fade", 0, std::move(params));
        app_.runFrame();  // the change is applied after the frame's listeners
    }
    // One frame in which the player types "a", touches the screen and presses back.
    void play() {
        app_.input().keyDown("a");
        app_.input().keyUp("a");
        app_.input().press(10, 10);
        app_.input().release(10, 10);
        app_.input().keyDown("back");
        app_.input().keyUp("back");
        app_.runFrame();
    }

    testsupport::TempDir dir_{"scene-test"};
    Heard heard_;
    int backsBelow_ = 0;
    // Declared last so it is destroyed first, while heard_ and backsBelow_, which its listeners
    // write to, still exist.
    engine::App app_;
};

TEST_F(SceneSubscriptions, ListenersEndWithTheScene) {
    struct Case {
        const char* how;
        std::function<void(engine::SceneManager&)> leave;
    };
    const Case cases[] = {
        {"another scene", [](engine::SceneManager& s) { s.gotoScene("quiet", "fade", 0); }},
        {"removed", [](engine::SceneManager& s) { s.removeScene("listening"); }},
    };
    for (const Case& c : cases) {
        heard_ = {};
        backsBelow_ = 0;
        open();
        play();
        // open() ran a frame too, but the scene was made after that frame's listeners, so only the
        // one in play() counts.
        EXPECT_EQ(heard_.frames, 1) << c.how;
        EXPECT_EQ(heard_.letters, 1) << c.how;
        EXPECT_EQ(heard_.touches, 1) << c.how;
        EXPECT_EQ(heard_.backs, 1) << c.how << ": acted on the release only";
        EXPECT_EQ(backsBelow_, 0) << c.how << ": the scene consumes press and release";

        c.leave(app_.scenes());
        app_.runFrame();
        // Read after the frame that applies the change, because the scene's listeners still run in
        // that frame before it goes.
        const int frames = heard_.frames;
        play();
        play();
        EXPECT_EQ(heard_.frames, frames) << c.how;
        EXPECT_EQ(heard_.letters, 1) << c.how;
        EXPECT_EQ(heard_.touches, 1) << c.how;
        EXPECT_EQ(heard_.backs, 1) << c.how;
        // Two plays, each with a press and a release of back, make 4.
        EXPECT_EQ(backsBelow_, 4) << c.how << ": the back key reaches what was under the scene";
        EXPECT_EQ(app_.frameListenerCount(), 0u) << c.how;
        // The one left is the fixture's own key listener.
        EXPECT_EQ(app_.input().keyListenerCount(), 1) << c.how;
        EXPECT_EQ(app_.input().touchListenerCount(), 0) << c.how;
    }
}

TEST_F(SceneSubscriptions, AnAlertAnswerReachesTheSceneOnlyWhileItLasts) {
    open({{"ask", true}});
    ASSERT_TRUE(app_.alerts().showing());
    // Two buttons and an accepted answer of 2 mean the numbers start at 1, so this is "No".
    ASSERT_TRUE(app_.alerts().answer(2));
    app_.runFrame();
    app_.runFrame();  // answers come a frame after the choice
    EXPECT_EQ(heard_.answers, std::vector<int>{2});

    // Asked again, then left before the player answers: the dialog stays, its answer is dropped.
    open({{"ask", true}});
    ASSERT_TRUE(app_.alerts().showing());
    app_.scenes().gotoScene("quiet", "fade", 0);
    app_.runFrame();
    // The open dialog still takes the choice, but the callback belonged to a scene that is gone,
    // so answers stays {2} instead of becoming {2, 1}.
    ASSERT_TRUE(app_.alerts().answer(1));
    app_.runFrame();
    app_.runFrame();
    EXPECT_EQ(heard_.answers, std::vector<int>{2});
    EXPECT_FALSE(app_.alerts().isOpen());
}

// A widget's subscriptions: one listener can end early, and ending them all from inside a
// listener stops the rest in that very frame.
TEST_F(SceneSubscriptions, EndingIsSafeWhileListenersRun) {
    engine::Subscriptions subs({&app_, &app_.input(), &app_.alerts()});
    std::vector<std::string> log;
    const auto early = subs.frame([&](const engine::FrameEvent&) { log.push_back("early"); });
    // Ends its own subscription while it is being called. "after" was added later and would run
    // next in this frame, so the list must cope with entries vanishing during the walk.
    subs.frame([&](const engine::FrameEvent&) {
        log.push_back("ender");
        subs.end();
    });
    subs.frame([&](const engine::FrameEvent&) { log.push_back("after"); });
    subs.cancel(early);
    subs.cancel(early);  // ended ids are ignored
    app_.runFrame();
    app_.runFrame();
    // A single entry after two frames shows three things: "early" never ran, "after" was stopped
    // within the first frame, and "ender" did not run again in the second.
    EXPECT_EQ(log, std::vector<std::string>{"ender"});
    EXPECT_EQ(subs.size(), 0u);
    EXPECT_EQ(app_.frameListenerCount(), 0u);
}

}  // namespace
