#include "engine/scene/focus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/focus_ring.h"
#include "engine/display/shapes.h"

namespace engine {
namespace {

AppOptions headless() {
    AppOptions o;
    o.headless = true;
    o.clockEpoch = 1'700'000'000;
    o.documentsDir = (std::filesystem::temp_directory_path() / "engine_focus_test/docs").string();
    o.tempDir = (std::filesystem::temp_directory_path() / "engine_focus_test/tmp").string();
    return o;
}

// A column of three buttons, A over B over C, and D to the right of B, in the order A B C D.
// Taps are counted per button; D presses through an action of its own.
class Menu : public Scene {
public:
    struct State {
        bool hideB = false;
        bool disableC = false;
        std::vector<std::string> pressed;
        int paused = 0;
    };
    explicit Menu(State& state) : state_(state) {}

    void create(const nlohmann::json&) override {
        button("A", 320, 300);
        button("B", 320, 400).object->setVisible(!state_.hideB);
        button("C", 320, 500).enabled = [this] { return !state_.disableC; };
        Rect& d = view().add<Rect>(160, 60);
        d.setPosition(520, 400);
        focusable(d, "D", [this] { state_.pressed.push_back("D"); });
        listenPause([this] { ++state_.paused; });
    }

private:
    FocusItem& button(const std::string& label, float x, float y) {
        Rect& r = view().add<Rect>(200, 60);
        r.setPosition(x, y);
        r.setTouchHandler([this, label](const TouchEvent& e) {
            if (e.phase == TouchPhase::Ended) state_.pressed.push_back(label);
            return true;
        });
        return focusable(r, label);
    }
    State& state_;
};

class FocusTest : public ::testing::Test {
protected:
    FocusTest() : app({}, headless()) {
        EXPECT_TRUE(app.start());
        app.scenes().registerScene("menu", [this] { return std::make_unique<Menu>(state); });
    }
    void open() {
        app.scenes().gotoScene("menu", "fade", 0);
        app.runFrame();
    }
    // One key a frame; "shift+tab" holds Shift over the Tab.
    void keys(const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            const bool shifted = n.starts_with("shift+");
            const std::string key = shifted ? n.substr(6) : n;
            if (shifted) app.input().keyDown("leftshift");
            app.input().keyDown(key);
            app.input().keyUp(key);
            if (shifted) app.input().keyUp("leftshift");
            app.runFrame();
        }
    }
    std::string focused() {
        FocusItem* item = app.scenes().current()->focusOrder().focused();
        return item ? item->label : "";
    }
    void tap(float x, float y) {
        app.input().press(x, y);
        app.runFrame();
        app.input().release(x, y);
        app.runFrame();
    }

    Menu::State state;
    App app;
};

TEST_F(FocusTest, KeysWalkTheOrderAndWrap) {
    struct Case {
        std::vector<std::string> keys;
        std::string focused;
    };
    const Case cases[] = {
        {{}, "A"},                               // the first one when the screen opens
        {{"down"}, "A"},                         // the first key only shows the ring
        {{"down", "down"}, "B"},                 // down the column
        {{"tab", "down", "down", "down"}, "D"},  // nothing below C: on in the order
        {{"tab", "right"}, "D"},                 // the nearest one to the right
        {{"tab", "down", "right", "left"}, "B"},
        {{"tab", "tab", "tab", "tab", "tab"}, "A"},  // Tab wraps
        {{"tab", "shift+tab"}, "D"},                 // Shift+Tab wraps backwards
        {{"tab", "up"}, "D"},                        // nothing above A: back in the order
    };
    for (const Case& c : cases) {
        tap(20, 20);  // the keys of the last case leave the ring on for the next screen
        open();
        keys(c.keys);
        std::string seq;
        for (const auto& k : c.keys) seq += k + " ";
        EXPECT_EQ(focused(), c.focused) << seq;
        EXPECT_EQ(app.focus().ringShown(), !c.keys.empty()) << seq;
    }
}

TEST_F(FocusTest, HiddenAndDisabledButtonsArePassedOver) {
    state.hideB = true;
    state.disableC = true;
    open();
    keys({"tab", "tab"});
    EXPECT_EQ(focused(), "D");
    keys({"tab"});
    EXPECT_EQ(focused(), "A");
    // C turns on again: the walk stops at it.
    state.disableC = false;
    keys({"down"});
    EXPECT_EQ(focused(), "C");
}

TEST_F(FocusTest, EnterAndSpacePressWhatATapWouldAndTheRingFollows) {
    open();
    keys({"enter"});  // pressed at once, with the ring shown on it
    keys({"down", "space"});
    keys({"tab", "tab", "enter"});
    EXPECT_EQ(state.pressed, (std::vector<std::string>{"A", "B", "D"}));
    ASSERT_TRUE(app.focus().ringShown());
    // The ring is around D's box (drawn outside it by its gap).
    const Bounds ring = app.focus().ring().box();
    EXPECT_FLOAT_EQ(ring.xMin, 440);
    EXPECT_FLOAT_EQ(ring.yMin, 370);
    EXPECT_FLOAT_EQ(ring.xMax, 600);
    EXPECT_FLOAT_EQ(ring.yMax, 430);
}

TEST_F(FocusTest, ATouchHidesTheRingUntilTheNextKey) {
    open();
    keys({"down", "down"});
    ASSERT_TRUE(app.focus().ringShown());
    tap(20, 20);  // on nothing
    EXPECT_FALSE(app.focus().ringShown());
    // Letters and the back key leave the ring hidden: a phone's back key shows none.
    keys({"back", "q"});
    EXPECT_FALSE(app.focus().ringShown());
    keys({"down"});  // shows it where it was
    EXPECT_TRUE(app.focus().ringShown());
    EXPECT_EQ(focused(), "B");
}

TEST_F(FocusTest, AnAlertTakesTheFocusAndGivesItBack) {
    open();
    keys({"down", "down"});
    std::vector<int> answers;
    app.alerts().show("Sure?", "", {"Yes", "No"}, [&](int b) { answers.push_back(b); });
    app.runFrame();
    ASSERT_NE(app.focus().target(), nullptr);
    EXPECT_EQ(app.focus().target(), app.alerts().focusedButton());
    EXPECT_EQ(app.alerts().focusedLabel(), "Yes");
    keys({"right"});
    EXPECT_EQ(app.alerts().focusedLabel(), "No");
    keys({"tab"});  // wraps
    EXPECT_EQ(app.alerts().focusedLabel(), "Yes");
    keys({"shift+tab"});  // the scene under it sees none of these
    keys({"enter"});
    app.runFrame();  // the answer comes a frame after the choice
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_TRUE(state.pressed.empty());
    EXPECT_EQ(focused(), "B");
    EXPECT_EQ(app.focus().target(), app.scenes().current()->focusOrder().focused()->object);
    EXPECT_TRUE(app.focus().ringShown());
}

TEST_F(FocusTest, TheScreenAndTheFocusAreToldToTheAccessibleLayer) {
    open();
    EXPECT_EQ(app.accessibility().screenName(), "menu");
    EXPECT_EQ(app.accessibility().focusLabel(), "A");
    keys({"tab", "tab"});
    EXPECT_EQ(app.accessibility().focusLabel(), "B");
    app.alerts().show("Sure?", "Really", {"Yes", "No"});
    app.runFrame();
    EXPECT_EQ(app.accessibility().focusLabel(), "Yes");
}

TEST_F(FocusTest, AGamepadsButtonsAreKeysThatShowTheRing) {
    open();
    for (const char* button : {"down", "enter", "pause"}) {
        app.input().padDown(button);
        app.input().padUp(button);
        app.runFrame();
    }
    EXPECT_TRUE(app.focus().ringShown());
    EXPECT_EQ(state.pressed, std::vector<std::string>{"A"});  // down only showed the ring
    EXPECT_EQ(state.paused, 1);
}

TEST(ReducedMotion, TheGameSettingTurnsItOn) {
    App app({}, headless());
    ASSERT_TRUE(app.start());
    EXPECT_FALSE(app.reducedMotion());  // nothing on the desktop asks for it
    app.setReducedMotion(true);
    EXPECT_TRUE(app.reducedMotion());
    app.setReducedMotion(false);
    EXPECT_FALSE(app.reducedMotion());
}

}  // namespace
}  // namespace engine
