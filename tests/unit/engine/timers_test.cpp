/*
 * Checks the timer manager by feeding it times by hand, so no test waits on a real clock. after()
 * arms a timer counted from the manager's current time, setNow() moves that time without firing,
 * and update() moves it and fires what is due, in order of due time. Callbacks get the due time
 * and a running fire count, and may arm or cancel timers while an update is under way. The later
 * tests add the frame loop, where the time is set before the update.
 */
#include "engine/time/timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/time/clock.h"

namespace engine {
namespace {

struct Fire {
    char name;
    int count;
    double timeMs;
    bool operator==(const Fire&) const = default;
};

class TimersTest : public ::testing::Test {
protected:
    // Steps the hand-driven clock to `ms` in one update.
    void at(double ms) { timers.update(ms); }
    TimerCallback record(char name) {
        return [this, name](const TimerEvent& e) { fires.push_back({name, e.count, e.timeMs}); };
    }

    TimerManager timers;
    std::vector<Fire> fires;
};

TEST_F(TimersTest, OneShotFiresOnceWhenDue) {
    const TimerId id = timers.after(100, record('a'));
    at(99);
    EXPECT_TRUE(fires.empty());
    EXPECT_TRUE(timers.isActive(id));
    at(100);
    at(500);
    EXPECT_EQ(fires, (std::vector<Fire>{{'a', 1, 100}}));
    EXPECT_FALSE(timers.isActive(id));
    EXPECT_EQ(timers.count(), 0u);
}

TEST_F(TimersTest, RepeatCountsAndForever) {
    struct Case {
        int count;
        int expectedFires;  // within one second of 60 frames
    };
    // A count of 0 repeats without end: the 61 updates run from 0 to 1000 ms, so a 100 ms timer
    // comes due ten times.
    for (const Case c : {Case{3, 3}, Case{0, 10}, Case{1, 1}}) {
        TimerManager local;
        int fired = 0;
        local.after(
            100, [&](const TimerEvent&) { ++fired; }, c.count);
        for (int frame = 0; frame <= 60; ++frame) local.update(frame * 1000.0 / 60);
        EXPECT_EQ(fired, c.expectedFires) << "count " << c.count;
    }
}

TEST_F(TimersTest, LongUpdateCatchesUpInDueOrder) {
    timers.after(10, record('a'), 0);
    timers.after(15, record('b'), 2);
    at(30);
    // Events carry their own due times, not the 30 of the update. At the tie on 30 the timer armed
    // first goes first.
    EXPECT_EQ(fires, (std::vector<Fire>{
                         {'a', 1, 10}, {'b', 1, 15}, {'a', 2, 20}, {'a', 3, 30}, {'b', 2, 30}}));
}

TEST_F(TimersTest, PauseKeepsRemainingTimeAndResumeContinues) {
    const TimerId id = timers.after(1000, record('a'));
    at(300);
    timers.pause(id);
    EXPECT_TRUE(timers.isPaused(id));
    EXPECT_DOUBLE_EQ(timers.remainingMs(id), 700);
    at(5000);
    EXPECT_TRUE(fires.empty());
    // The 700 ms left count from the resume at 5000, so the timer is due at 5700.
    timers.resume(id);
    at(5699);
    EXPECT_TRUE(fires.empty());
    at(5700);
    EXPECT_EQ(fires, (std::vector<Fire>{{'a', 1, 5700}}));
}

TEST_F(TimersTest, CancelAndUnknownIdsAreHarmless) {
    const TimerId a = timers.after(100, record('a'));
    timers.after(100, record('b'));
    timers.cancel(a);
    timers.cancel(a);
    timers.cancel(0);
    timers.cancel(9999);
    timers.pause(9999);
    timers.resume(9999);
    EXPECT_FALSE(timers.isActive(9999));
    at(100);
    EXPECT_EQ(fires, (std::vector<Fire>{{'b', 1, 100}}));
}

TEST_F(TimersTest, CallbackCancelsItsOwnRepeatingTimer) {
    TimerId id = 0;
    int fired = 0;
    // id is captured by reference because after() returns it once the callback already exists;
    // update() runs the callback later, when id is filled in.
    id = timers.after(
        10,
        [&](const TimerEvent& e) {
            ++fired;
            if (e.count == 2) timers.cancel(id);
        },
        0);
    at(100);  // due ten times, but cancelled on the second fire
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timers.isActive(id));
}

TEST_F(TimersTest, TimerArmedInCallbackFiresOnALaterUpdate) {
    // The spinner's pattern: each one-shot arms the next.
    int turns = 0;
    std::function<void(const TimerEvent&)> turn = [&](const TimerEvent&) {
        ++turns;
        timers.after(0, turn);
    };
    timers.after(15, turn);
    // The timer armed in this update has no delay and is already due at 15, yet it waits for the
    // next update; otherwise such a chain would keep one update running forever.
    at(15);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(timers.count(), 1u);
    at(16);
    EXPECT_EQ(turns, 2);
}

TEST_F(TimersTest, CallbackCancelsAnotherTimerDueInTheSameUpdate) {
    TimerId b = 0;
    timers.after(10, [&](const TimerEvent&) { timers.cancel(b); });
    b = timers.after(10, record('b'));
    at(10);
    EXPECT_TRUE(fires.empty());
}

TEST_F(TimersTest, CancelAllInsideACallbackStopsEverything) {
    timers.after(10, [&](const TimerEvent&) {
        timers.after(5, record('n'));
        timers.cancelAll();
    });
    timers.after(10, record('b'));
    timers.after(20, record('c'), 0);
    at(10);
    EXPECT_EQ(timers.count(), 0u);
    at(100);
    EXPECT_TRUE(fires.empty());
}

TEST_F(TimersTest, NewTimersCountFromTheFrameTimeSet) {
    timers.setNow(1000);
    timers.after(50, record('a'));
    at(1049);
    EXPECT_TRUE(fires.empty());
    at(1050);
    EXPECT_EQ(fires.size(), 1u);
}

TEST_F(TimersTest, ZeroDelayRepeatingTimerFiresOnceAnUpdate) {
    int fired = 0;
    // An interval of zero gives no number of missed fires to catch up on, so the jump from 0 to
    // 1000 brings one fire.
    timers.after(
        0, [&](const TimerEvent&) { ++fired; }, 0);
    at(0);
    at(1000);
    EXPECT_EQ(fired, 2);
}

// The loop's order on the virtual clock: advance, set the frame's time, fire what is due.
class FramedTimersTest : public ::testing::Test {
protected:
    void frame() {
        clock.advanceFrame();
        // The number goes up before the update so that a callback reads the frame that fired it.
        ++frameNo;
        timers.setNow(clock.runningMs());
        timers.update(clock.runningMs());
    }
    void runTo(int last) {
        while (frameNo < last) frame();
    }

    Clock clock = Clock::makeVirtual(1'772'452'800'000.0);
    TimerManager timers;
    int frameNo = 0;
};

// At 60 frames a second 400 ms is 24 frames, so a fade armed on frame 25 ends on 49.
TEST_F(FramedTimersTest, DelaysOfWholeFramesFireOnTheirFrame) {
    // (frame armed, delay, frame it must fire on): 1 s and 2 s pauses, a 400 ms fade.
    const struct {
        int armedAt;
        double delayMs;
        int firesAt;
    } cases[] = {{0, 1000, 60},  {7, 1000, 67}, {1, 2000, 121},
                 {3, 2500, 153}, {25, 400, 49}, {3001, 2000, 3121}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.armedAt);
        frameNo = 0;
        clock = Clock::makeVirtual(1'772'452'800'000.0);
        // The clock starts again while timers lives on, so these frames also bring its time back
        // before the next timer is armed. A case armed at frame 0 runs none, so it has to come
        // first.
        runTo(c.armedAt);
        int firedAt = -1;
        timers.after(c.delayMs, [&](const TimerEvent&) { firedAt = frameNo; });
        runTo(c.firesAt + 2);
        EXPECT_EQ(firedAt, c.firesAt);
    }
}

TEST_F(FramedTimersTest, SelfRenewingTickKeepsToWholeSeconds) {
    // A 60-second countdown: each tick arms the next, the 60th ends it on frame 3600.
    std::vector<int> ticks;
    std::function<void(const TimerEvent&)> tick = [&](const TimerEvent&) {
        ticks.push_back(frameNo);
        if (ticks.size() < 60) timers.after(1000, tick);
    };
    timers.after(1000, tick);
    // Goes 100 frames past the last tick at 3600, far enough for a 61st at 3660 to show up in the
    // count.
    runTo(3700);
    ASSERT_EQ(ticks.size(), 60u);
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], 60 * (int(i) + 1));
}

TEST(TimersRealClock, SelfRenewingTickStaysInStepWithLateFrames) {
    // Frames of 17 ms land up to a frame after each whole second; a tick that counted from
    // the late frame would lose that much every second.
    TimerManager timers;
    std::vector<double> due;
    std::function<void(const TimerEvent&)> tick = [&](const TimerEvent& e) {
        due.push_back(e.timeMs);
        // The first tick is due at 1000 but fires on the frame at 1003 (59 times 17). The next one
        // still counts from 1000 and is due at 2000, although setNow() has already moved on to
        // 1003.
        timers.after(1000, tick);
    };
    timers.after(1000, tick);
    for (double now = 17; now <= 60'010; now += 17) {
        timers.setNow(now);
        timers.update(now);
    }
    ASSERT_EQ(due.size(), 60u);
    for (std::size_t i = 0; i < due.size(); ++i) EXPECT_NEAR(due[i], 1000.0 * (i + 1), 1e-6);
}

}  // namespace
}  // namespace engine
