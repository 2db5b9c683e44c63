/*
 * Drives alert dialogs with touches, keys and direct answers, and checks when they open, close and
 * report the chosen button. Dialogs are built in the stage's overlay, above a scene rectangle that
 * counts the touches getting past them. A frame delivers input first and answers second, and a
 * button chosen by touch in one frame is reported in the next. Tests therefore run further frames
 * before they look at the answers, or before they claim that none came.
 */
#include "engine/alert/alert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/automation/trace.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/time/clock.h"
#include "support/fake_resources.h"

namespace engine {
namespace {

class AlertTest : public ::testing::Test {
protected:
    AlertTest() {
        // A screen-wide control of the scene under the dialogs.
        Rect& under = stage.sceneLayer().add<Rect>(640, 960);
        under.setPosition(320, 480);
        under.setTouchHandler([this](const TouchEvent&) {
            ++sceneTouches;
            return true;
        });
        // The test's name is part of the path, so tests of this fixture do not write to each
        // other's trace.
        tracePath =
            std::filesystem::temp_directory_path() /
            ("alert_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        trace.open(tracePath.string());
    }
    ~AlertTest() override { std::filesystem::remove(tracePath); }

    // One loop frame as the App runs it: input, then the alert answers.
    void frame() {
        // The number is raised after use, so the first frame is 0, and a line written between two
        // frames carries the number of the earlier one.
        trace.setFrame(frameNumber++);
        input.deliver(stage);
        alerts.deliverAnswers();
    }
    // Press and release go in separate frames. A button is chosen in the second of them, so the
    // answer needs one more frame() after a tap.
    void tap(Point p) {
        input.press(p.x, p.y);
        frame();
        input.release(p.x, p.y);
        frame();
    }
    // Centre of button k (from 1) of the dialog on screen.
    Point buttonCentre(int k) {
        std::vector<const DisplayObject*> buttons;
        // The dialog is taken to be the last child of the overlay. One must be on screen: with an
        // empty overlay the index would be -1.
        Group& dialog =
            static_cast<Group&>(stage.overlay().child(stage.overlay().numChildren() - 1));
        for (int i = 0; i < dialog.numChildren(); ++i) {
            const DisplayObject& c = dialog.child(i);
            // The panel is a rounded rectangle as well, but it has no touch handler, and that is
            // what tells the buttons from it.
            if (dynamic_cast<const RoundedRect*>(&c) && c.hasTouchHandler()) buttons.push_back(&c);
        }
        // at() throws when the dialog has fewer than k buttons, so a wrong number ends the test
        // instead of reading past the list.
        const Bounds b = buttons.at(static_cast<std::size_t>(k - 1))->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    std::vector<nlohmann::json> traceLines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    Clock clock = Clock::makeVirtual(0);
    Input input{clock};
    Stage stage;
    // Wrapped texts grow with their length, which the layout test needs to see a long message make
    // the panel taller.
    testsupport::FakeResources resources{testsupport::FakeResources::Texts::Wrapped,
                                         testsupport::FakeResources::Pictures::None};
    Trace trace;
    std::filesystem::path tracePath;
    // Members are built in the order they are declared, so the stage, the resources and the trace
    // must stay above the manager that takes them.
    AlertManager alerts{stage.overlay(), resources, trace};
    std::vector<int> answers;
    int sceneTouches = 0;
    std::uint64_t frameNumber = 0;
    AlertCallback record = [this](int button) { answers.push_back(button); };
};

TEST_F(AlertTest, AnswerIsDeliveredOnAFrameAfterThePress) {
    alerts.show("Title", "Message", {"OK", "CANCELAR"}, record);
    // The centre is looked up while the dialog is on screen, since the release closes it.
    const Point cancel = buttonCentre(2);
    input.press(cancel.x, cancel.y);
    frame();
    input.release(cancel.x, cancel.y);
    frame();  // the press ends here: the dialog closes, the answer waits
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(alerts.showing());
    // showing() is about the dialog on screen, while isOpen() stays true until the waiting answer
    // has been delivered.
    EXPECT_TRUE(alerts.isOpen());
    frame();
    EXPECT_EQ(answers, std::vector<int>{2});
    // One more frame shows that the answer is given once and not repeated.
    frame();
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_FALSE(alerts.isOpen());
}

TEST_F(AlertTest, TouchesNeverReachTheSceneWhileOpen) {
    alerts.show("", "Message", {"OK"}, record);
    tap({100, 100});  // the dimmed screen
    tap({320, 950});
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_TRUE(alerts.showing()) << "a tap beside the panel does not close it";
    tap(buttonCentre(1));
    EXPECT_EQ(sceneTouches, 0);
    frame();
    EXPECT_EQ(answers, std::vector<int>{1});
    // The handler counts both phases, so one tap adds 2.
    tap({100, 100});
    EXPECT_EQ(sceneTouches, 2) << "press and release reach the scene again";
}

TEST_F(AlertTest, PressThatLeavesTheButtonChoosesNothing) {
    alerts.show("T", "M", {"OK"}, record);
    const Point ok = buttonCentre(1);
    input.press(ok.x, ok.y);
    frame();
    input.move(ok.x, 100);
    // The move and the release are delivered in the same frame, in that order, so the button sees
    // the finger leave before it is lifted.
    input.release(ok.x, 100);
    frame();
    // An answer queued by mistake would arrive in this extra frame.
    frame();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(alerts.showing());
}

TEST_F(AlertTest, TraceLineWhenEachDialogOpens) {
    frame();
    alerts.show("Atenção", "Sem cadeados", {"OK", "CANCELAR"}, record);
    alerts.show("Second", "Waits", {"OK"}, record);
    auto lines = traceLines();
    // Two dialogs were asked for but one line is written: the second has not opened yet, and its
    // line comes when it does.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "alert");
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[0]["title"], "Atenção");
    EXPECT_EQ(lines[0]["message"], "Sem cadeados");
    EXPECT_EQ(lines[0]["buttons"], nlohmann::json({"OK", "CANCELAR"}));
    ASSERT_TRUE(alerts.answer(1));
    frame();
    frame();
    lines = traceLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["title"], "Second");
}

TEST_F(AlertTest, QueuedDialogsOpenOneAfterTheOther) {
    // Adding 10 marks the answers of the first dialog: 11 is its button 1, while a plain 2 is
    // button 2 of the second.
    alerts.show("First", "", {"OK"}, [this](int b) { answers.push_back(10 + b); });
    alerts.show("Second", "", {"A", "B"}, record);
    EXPECT_EQ(alerts.title(), "First");
    EXPECT_FALSE(alerts.answer(2)) << "the first dialog has one button";
    EXPECT_TRUE(alerts.answer(1));
    EXPECT_FALSE(alerts.answer(1)) << "nothing on screen until the answer is delivered";
    frame();
    frame();
    EXPECT_EQ(answers, std::vector<int>{11});
    EXPECT_EQ(alerts.title(), "Second");
    EXPECT_TRUE(alerts.answer(2));
    frame();
    frame();
    EXPECT_EQ(answers, (std::vector<int>{11, 2}));
    EXPECT_FALSE(alerts.isOpen());
    EXPECT_EQ(stage.overlay().numChildren(), 0);
}

TEST_F(AlertTest, CallbackMayShowTheNextDialog) {
    // The callback runs from within deliverAnswers(), so the manager has to accept a show() while
    // it is still handing out an answer.
    alerts.show("First", "", {"OK"}, [this](int) { alerts.show("Next", "", {"OK"}, record); });
    alerts.answer(1);
    frame();
    frame();
    EXPECT_EQ(alerts.title(), "Next");
}

TEST_F(AlertTest, BackKeyIsConsumedAndKeepsTheDialog) {
    // With no dialog up the key is left for others to handle.
    EXPECT_FALSE(alerts.handleKey({KeyPhase::Up, "back", ""}));
    alerts.show("T", "M", {"OK"}, record);
    EXPECT_TRUE(alerts.handleKey({KeyPhase::Down, "back", ""}));
    EXPECT_TRUE(alerts.handleKey({KeyPhase::Up, "back", ""}));
    EXPECT_FALSE(alerts.handleKey({KeyPhase::Down, "f11", ""})) << "full screen still toggles";
    frame();
    frame();
    EXPECT_TRUE(alerts.showing());
    EXPECT_TRUE(answers.empty());
}

TEST_F(AlertTest, TwoButtonsSideBySideInsideThePanel) {
    // At 0.5 em a byte, 400 bytes are 200 em wide, which is 4000 units at size 20, so the message
    // cannot fit the 640 of the screen on one line.
    alerts.show("Title", std::string(400, 'm'), {"OK", "CANCELAR"}, record);
    const Point a = buttonCentre(1), b = buttonCentre(2);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_LT(a.x, 320);
    EXPECT_GT(b.x, 320);
    Group& dialog = static_cast<Group&>(stage.overlay().child(0));
    Bounds panel;
    for (int i = 0; i < dialog.numChildren(); ++i) {
        const DisplayObject& c = dialog.child(i);
        // The reverse of the choice in buttonCentre(): the rounded rectangle without a handler is
        // the panel.
        if (dynamic_cast<const RoundedRect*>(&c) && !c.hasTouchHandler()) panel = c.contentBounds();
    }
    EXPECT_TRUE(panel.contains(a) && panel.contains(b));
    EXPECT_GE(panel.xMin, 0);
    EXPECT_LE(panel.xMax, 640);
    EXPECT_GE(panel.yMin, 0);
    EXPECT_LE(panel.yMax, 960);
    EXPECT_GT(panel.height(), 300) << "the long message wraps onto several lines";
}

}  // namespace
}  // namespace engine
