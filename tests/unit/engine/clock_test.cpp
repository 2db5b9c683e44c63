/*
 * Checks a clock that moves when advanceFrame is called, either by a fixed virtual step or by
 * reading a time source. Virtual clocks start from a given wall time in milliseconds, while the
 * suspend test uses a source whose time is a local variable, so nothing has to sleep. The
 * remaining tests cover calendar conversion, the time zone and extreme start values.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

namespace {

class ManualSource : public engine::TimeSource {
public:
    // Keeps a reference, so the variable must outlive the clock, and assigning to it moves both
    // times at once.
    explicit ManualSource(double& now) : now_(now) {}
    double monotonicMs() override { return now_; }
    double wallMs() override { return 1.0e12 + now_; }

private:
    double& now_;
};

TEST(Clock, VirtualStepsExactlyOneSixtiethPerFrame) {
    // 60 frames of 1000/60 ms make one second, which takes the wall time from 1700000000 to
    // 1700000001.
    engine::Clock clock = engine::Clock::makeVirtual(1'700'000'000'000.0);
    EXPECT_TRUE(clock.isVirtual());
    for (int i = 0; i < 60; ++i) clock.advanceFrame();
    EXPECT_NEAR(clock.runningMs(), 1000, 1e-6);
    EXPECT_DOUBLE_EQ(clock.frameDeltaMs(), engine::Clock::kFrameMs);
    EXPECT_EQ(clock.wallSeconds(), 1'700'000'001);
}

TEST(Clock, VirtualTimeDoesNotDriftOverAnHour) {
    // Summing 1000/60 a frame drifts; every whole second must land exactly on its frame.
    const double start = 1'772'452'800'000.0;
    engine::Clock clock = engine::Clock::makeVirtual(start);
    for (int second = 1; second <= 3600; ++second) {
        for (int i = 0; i < 60; ++i) clock.advanceFrame();
        // Exact equality on doubles is intended: a tolerance would hide the drift.
        ASSERT_EQ(clock.runningMs(), 1000.0 * second) << second;
        ASSERT_EQ(clock.wallMs(), start + 1000.0 * second) << second;
        ASSERT_EQ(clock.wallSeconds(), 1'772'452'800 + second) << second;
    }
}

TEST(Clock, SuspendedTimeDoesNotCountAsRunning) {
    double now = 500;
    engine::Clock clock(std::make_unique<ManualSource>(now));
    // Running time counts from the source's reading at construction, 500, so this gives 100 ms.
    now = 600;
    clock.advanceFrame();
    EXPECT_DOUBLE_EQ(clock.runningMs(), 100);
    clock.suspend();
    now = 10'600;
    clock.advanceFrame();
    EXPECT_DOUBLE_EQ(clock.runningMs(), 100) << "no frames run while suspended";
    clock.resume();
    // The clock resumed at 10600, so only 50 ms are added to the earlier 100.
    now = 10'650;
    clock.advanceFrame();
    EXPECT_DOUBLE_EQ(clock.runningMs(), 150);
    EXPECT_DOUBLE_EQ(clock.frameDeltaMs(), 50);
    EXPECT_DOUBLE_EQ(clock.wallMs(), 1.0e12 + 10'650) << "the wall clock keeps going";
}

TEST(Clock, CalendarAndIsoFormatting) {
    const engine::CalendarTime t = engine::Clock::utc(1'709'210'096);  // a leap day
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 34);
    EXPECT_EQ(t.second, 56);
    // 29 February 2024 was a Thursday.
    EXPECT_EQ(t.weekday, 4);
    EXPECT_EQ(engine::Clock::isoUtc(1'709'210'096), "2024-02-29T12:34:56Z");
    EXPECT_EQ(engine::Clock::isoUtc(0), "1970-01-01T00:00:00Z");
}

TEST(Clock, LocalFollowsTheTimeZone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's time zone is the page's, not TZ";
#endif
    setenv("TZ", "America/Sao_Paulo", 1);  // UTC-3, no daylight saving since 2019
    // Makes the C library read TZ again; without it a zone loaded earlier could stay in use.
    tzset();
    const engine::CalendarTime t = engine::Clock::local(1'709'210'096);
    unsetenv("TZ");
    tzset();
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.day, 29);
}

}  // namespace

TEST(ClockLimits, WallSecondsOfAnExtremeClockStayInRange) {
    // 9.3e21 ms are 9.3e18 s, just past the 64-bit maximum of about 9.22e18. Converting such a
    // double to an integer is undefined in C++, so the value has to be limited first, with its
    // sign kept.
    for (const double startMs : {9.3e21, -9.3e21, 1e300}) {
        const engine::Clock clock = engine::Clock::makeVirtual(startMs);
        const std::int64_t s = clock.wallSeconds();
        EXPECT_EQ(s > 0, startMs > 0) << startMs;
    }
}
