#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Where real time comes from; the SDL backend provides the one the App uses.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Monotonic milliseconds from an arbitrary origin.
    virtual double monotonicMs() = 0;
    // Milliseconds since the Unix epoch.
    virtual double wallMs() = 0;
};

// A timestamp broken down into calendar fields.
struct CalendarTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..60
    int weekday = 4;  // 0 = Sunday
    int yearDay = 0;  // 0..365
    bool dst = false;
};

// The one clock of a run. The loop advances it once a frame; everything reads it, so all
// the work of one frame sees the same time. Virtual mode steps exactly 1000/60 ms a frame,
// which makes scripted runs repeatable: its times are worked out from the frame count, never
// summed, so frame N is N × 1000/60 ms however long the run.
class Clock {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    // Real time from the source.
    explicit Clock(std::unique_ptr<TimeSource> source);
    // Virtual time: the wall clock starts at startWallMs and only frames move it.
    static Clock makeVirtual(double startWallMs);

    Clock(Clock&&) noexcept;
    Clock& operator=(Clock&&) noexcept;
    ~Clock();

    bool isVirtual() const { return !source_; }

    // Called by the loop at the start of every frame.
    void advanceFrame();

    // Milliseconds the app has been running (not counting suspended time).
    double runningMs() const { return runningMs_; }
    // Milliseconds between the last two frames.
    double frameDeltaMs() const { return deltaMs_; }
    double wallMs() const { return wallMs_; }
    std::int64_t wallSeconds() const;

    // A minimised window stops the app like a phone app in the background: running time
    // does not move until resume().
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }

    static CalendarTime utc(std::int64_t unixSeconds);
    static CalendarTime local(std::int64_t unixSeconds);
    // "2024-05-01T12:00:00Z"
    static std::string isoUtc(std::int64_t unixSeconds);

private:
    Clock() = default;
    void sample();

    std::unique_ptr<TimeSource> source_;
    double originMs_ = 0;       // monotonic time at start
    double pausedTotalMs_ = 0;  // monotonic time spent suspended
    double suspendedAtMs_ = 0;
    bool suspended_ = false;
    double runningMs_ = 0;
    double deltaMs_ = 0;
    double wallMs_ = 0;
    std::int64_t frames_ = 0;  // virtual mode: frames run
    double startWallMs_ = 0;   // virtual mode: wall time at frame 0
};

}  // namespace engine
