/*
 * Holds running, delta and wall time as stored values that advanceFrame() refreshes, so readers
 * between two refreshes agree. With a source, running time is the monotonic time since
 * construction less the time spent suspended; without one, it is computed from a frame count.
 * suspend() and resume() bracket a pause, and resume() also refreshes the stored times.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

Clock::Clock(std::unique_ptr<TimeSource> source) : source_(std::move(source)) {
    originMs_ = source_->monotonicMs();
    wallMs_ = source_->wallMs();
}

// source_ stays null, and that is what marks a clock as virtual everywhere else.
Clock Clock::makeVirtual(double startWallMs) {
    Clock clock;
    clock.startWallMs_ = startWallMs;
    clock.wallMs_ = startWallMs;
    return clock;
}

Clock::Clock(Clock&&) noexcept = default;
Clock& Clock::operator=(Clock&&) noexcept = default;
Clock::~Clock() = default;

void Clock::advanceFrame() {
    if (suspended_) {
        deltaMs_ = 0;
        return;
    }
    if (!source_) {
        // Adding 1000/60 a frame would drift by a rounding each time; a product does not.
        ++frames_;
        // Frame 3 gives 3 * 1000 / 60 = 50 ms.
        runningMs_ = static_cast<double>(frames_) * 1000.0 / 60.0;
        wallMs_ = startWallMs_ + runningMs_;
        deltaMs_ = kFrameMs;
        return;
    }
    const double before = runningMs_;
    sample();
    deltaMs_ = runningMs_ - before;
}

void Clock::sample() {
    // With origin 1000, 500 ms paused and a reading of 5000, running time is 3500.
    runningMs_ = source_->monotonicMs() - originMs_ - pausedTotalMs_;
    wallMs_ = source_->wallMs();
}

std::int64_t Clock::wallSeconds() const {
    // A clock set anywhere (--clock takes any 64-bit time) must not overflow the cast.
    constexpr double kLimit = 9.2e18;
    // floor keeps times before 1970 in the right second: -1500 ms is second -2, where a plain cast
    // would give -1.
    return static_cast<std::int64_t>(std::clamp(std::floor(wallMs_ / 1000.0), -kLimit, kLimit));
}

void Clock::suspend() {
    // A repeated call must not move suspendedAtMs_, or the earlier part of the pause would count
    // as running time.
    if (suspended_) return;
    suspended_ = true;
    if (source_) suspendedAtMs_ = source_->monotonicMs();
}

void Clock::resume() {
    if (!suspended_) return;
    suspended_ = false;
    if (source_) {
        pausedTotalMs_ += source_->monotonicMs() - suspendedAtMs_;
        // Sampling here makes the next delta start at the resume. Last frame at 100, suspended at
        // 105, resumed at 905: running time is 105, and a frame at 915 gets a delta of 10.
        sample();
    }
    deltaMs_ = 0;
}

namespace {

CalendarTime fromTm(const std::tm& t) {
    CalendarTime c;
    // std::tm counts years from 1900 and months from 0.
    c.year = t.tm_year + 1900;
    c.month = t.tm_mon + 1;
    c.day = t.tm_mday;
    c.hour = t.tm_hour;
    c.minute = t.tm_min;
    c.second = t.tm_sec;
    c.weekday = t.tm_wday;
    c.yearDay = t.tm_yday;
    // tm_isdst is negative when unknown, which reads as false here.
    c.dst = t.tm_isdst > 0;
    return c;
}

}  // namespace

CalendarTime Clock::utc(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return fromTm(out);
}

CalendarTime Clock::local(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    localtime_r(&t, &out);
    return fromTm(out);
}

std::string Clock::isoUtc(std::int64_t unixSeconds) {
    const CalendarTime c = utc(unixSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

}  // namespace engine
