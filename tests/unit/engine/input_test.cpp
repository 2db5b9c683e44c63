/*
 * Queues touches and keys on engine::Input, hands them out with deliver(root) and checks who heard
 * them and in what order. The touch fixture turns each handler call into a string in one log, so
 * comparing that log checks order and consumption together. Touches go to the objects of the tree
 * and then to the screen listeners, which also hear the ones an object took. Keys pass a gate,
 * then the listeners, then a handler for what nobody took. Nothing is heard before deliver() runs,
 * so a test may queue a whole gesture first.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/time/clock.h"

namespace {

using engine::TouchEvent;
using engine::TouchPhase;

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// Two overlapping 100 x 100 squares centred at (100, 100); `top` is drawn over `bottom`.
class TouchTest : public ::testing::Test {
protected:
    TouchTest() : clock_(engine::Clock::makeVirtual(0)), input_(clock_) {
        bottom_ = &root_.add<engine::Rect>(100, 100);
        top_ = &root_.add<engine::Rect>(100, 100);
        for (auto* r : {bottom_, top_}) r->setPosition(100, 100);
        // Only the bottom square gets a handler here; a test that needs the top one to react sets
        // its own.
        listen(*bottom_, "bottom", true);
        input_.addTouchListener([this](const TouchEvent& e) {
            log_.push_back(std::string("screen ") + phaseName(e.phase) +
                           (e.consumed ? " taken" : ""));
            // Returning false leaves the event as the objects left it, so " taken" in the log can
            // only come from them.
            return false;
        });
    }
    void listen(engine::Rect& r, std::string name, bool consume) {
        // The name and the answer are captured by value because the handler is called long after
        // listen() has returned.
        r.setTouchHandler([this, name, consume](const TouchEvent& e) {
            log_.push_back(name + " " + phaseName(e.phase));
            return consume;
        });
    }
    // Must stay above input_: members are initialised in declaration order and input_ is built
    // from the clock.
    engine::Clock clock_;
    engine::Input input_;
    engine::Group root_;
    engine::Rect* bottom_;
    engine::Rect* top_;
    std::vector<std::string> log_;
};

TEST_F(TouchTest, UnconsumedTouchFallsThroughToTheObjectBelow) {
    listen(*top_, "top", false);
    input_.press(100, 100);
    input_.deliver(root_);
    const std::vector<std::string> expected = {"top began", "bottom began", "screen began taken"};
    EXPECT_EQ(log_, expected);
}

TEST_F(TouchTest, TheObjectThatTookBeganKeepsTheTouchWhereverTheFingerGoes) {
    listen(*top_, "top", false);
    input_.press(100, 100);
    // The squares span 50 to 150 on both axes, so (400, 400) misses them and the bottom one can
    // hear this only as the touch's owner.
    input_.move(400, 400);
    input_.release(400, 400);
    input_.deliver(root_);
    const std::vector<std::string> expected = {
        "top began",          "bottom began", "screen began taken", "bottom moved",
        "screen moved taken", "bottom ended", "screen ended taken"};
    EXPECT_EQ(log_, expected);
}

TEST_F(TouchTest, HiddenObjectsIgnoredTransparentOnesStillTouched) {
    listen(*top_, "top", true);
    top_->setVisible(false);
    // The top square would take the touch if hiding it did not count, and "top began" would then
    // be the first entry.
    bottom_->setAlpha(0);
    input_.press(100, 100);
    input_.deliver(root_);
    EXPECT_EQ(log_.front(), "bottom began");
}

TEST_F(TouchTest, MissEverythingOnlyTheScreenHears) {
    input_.press(500, 500);
    input_.release(500, 500);
    input_.deliver(root_);
    const std::vector<std::string> expected = {"screen began", "screen ended"};
    EXPECT_EQ(log_, expected);
}

TEST_F(TouchTest, AHandlerMayRemoveItsOwnObject) {
    top_->setTouchHandler([this](const TouchEvent&) {
        top_->removeSelf();
        return true;
    });
    // Taken before delivery, because top_ can no longer be asked once its object is gone.
    std::weak_ptr<void> alive = top_->alive();
    input_.press(100, 100);
    input_.release(100, 100);
    input_.deliver(root_);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(root_.numChildren(), 1);
    EXPECT_EQ(log_.back(), "screen ended") << "the removed focus gets no more of the touch";
}

TEST_F(TouchTest, EventsCarryStartPositionTimeAndTouchNumber) {
    std::vector<TouchEvent> seen;
    input_.addTouchListener([&](const TouchEvent& e) {
        seen.push_back(e);
        return false;
    });
    // The clock starts at 0, so one frame makes the expected time exactly kFrameMs and an unset
    // time would show.
    clock_.advanceFrame();
    input_.press(10, 20);
    input_.move(30, 40);
    input_.deliver(root_);
    ASSERT_EQ(seen.size(), 2u);
    // The move keeps the x of the press, 10, while its y is already the new 40.
    EXPECT_FLOAT_EQ(seen[1].xStart, 10);
    EXPECT_FLOAT_EQ(seen[1].y, 40);
    EXPECT_DOUBLE_EQ(seen[1].timeMs, engine::Clock::kFrameMs);
    EXPECT_EQ(seen[0].id, seen[1].id);
}

TEST(Keys, NewestListenerFirstAndConsumptionStops) {
    engine::Clock clock = engine::Clock::makeVirtual(0);
    engine::Input input(clock);
    engine::Group root;
    std::vector<std::string> log;
    std::string unhandled;
    input.addKeyListener([&](const engine::KeyEvent& e) {
        log.push_back("old " + e.name);
        return false;
    });
    const int newer = input.addKeyListener([&](const engine::KeyEvent& e) {
        log.push_back("new " + e.name + e.text);
        return e.name == "back";
    });
    input.setUnhandledKeyHandler([&](const engine::KeyEvent& e) { unhandled += e.name; });
    input.keyDown("back");
    input.keyUp("f11");
    // A text event has an empty name: the newer listener logs "new é", the old one just "old ",
    // and nothing visible is added to unhandled.
    input.text("é");
    input.deliver(root);
    const std::vector<std::string> expected = {"new back", "new f11", "old f11", "new é", "old "};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(unhandled, "f11");

    input.removeKeyListener(newer);
    EXPECT_EQ(input.keyListenerCount(), 1);
}

TEST(Keys, ListenerRemovingItselfDuringDeliveryIsSafe) {
    engine::Clock clock = engine::Clock::makeVirtual(0);
    engine::Input input(clock);
    engine::Group root;
    int calls = 0;
    int id = 0;
    // The id is captured by reference, since it is known only after this call returns and the
    // listener first runs in deliver().
    id = input.addKeyListener([&](const engine::KeyEvent&) {
        ++calls;
        input.removeKeyListener(id);
        return false;
    });
    input.keyDown("a");
    // Already queued when the first key removes the listener, yet it must not reach it.
    input.keyDown("b");
    input.deliver(root);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(input.keyListenerCount(), 0);
}

TEST(Keys, GateTakesKeysBeforeListeners) {
    engine::Clock clock = engine::Clock::makeVirtual(0);
    engine::Input input(clock);
    engine::Group root;
    int heard = 0;
    // The comma counts the key and then takes it; "back" stops at the gate, so only "enter" is
    // counted.
    input.addKeyListener([&](const engine::KeyEvent&) { return ++heard, true; });
    input.setKeyGate([](const engine::KeyEvent& e) { return e.name == "back"; });
    input.keyDown("back");
    input.keyDown("enter");
    input.deliver(root);
    EXPECT_EQ(heard, 1);
}

}  // namespace
