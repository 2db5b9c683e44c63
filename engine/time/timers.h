#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// 0 is never a valid id, so a default TimerId means "no timer".
using TimerId = std::uint64_t;

struct TimerEvent {
    TimerId id = 0;
    int count = 0;      // this fire's number, from 1
    double timeMs = 0;  // when the fire was due (earlier than now when catching up)
};

using TimerCallback = std::function<void(const TimerEvent&)>;

// One-shot and repeating timers on the loop's clock. The manager never reads a clock: the
// loop hands it the frame's time. Callbacks may arm, pause and cancel any timer, their own
// included; timers armed inside a callback first fire on a later update, and count from the
// moment the firing timer was due, so a tick that arms the next one keeps in step with the
// clock however late the frame came. A fire is due when the frame's time has reached its due
// time give or take kSlackMs, so a delay of N frames fires on frame N despite rounding.
class TimerManager {
public:
    // Far below a frame, far above the rounding of millisecond sums over a long run.
    static constexpr double kSlackMs = 1e-3;

    TimerManager() = default;
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // Sets the time new timers count from. The loop calls it at the start of every frame,
    // before input is delivered, so a timer armed by a touch counts from this frame. Inside a
    // timer callback now() is the firing timer's due time.
    void setNow(double nowMs);
    double now() const { return nowMs_; }

    // Fires `callback` every `delayMs` from now, `count` times (0 = until cancelled).
    TimerId after(double delayMs, TimerCallback callback, int count = 1);

    // Called by the loop once a frame. Fires every due timer, in the order the fires were
    // due; a timer due several times since the last update fires that many times.
    void update(double nowMs);

    // Keeps the time left until the next fire; resume() continues from it.
    void pause(TimerId id);
    void resume(TimerId id);
    void cancel(TimerId id);
    void cancelAll();

    // Armed and neither finished nor cancelled (paused timers are active).
    bool isActive(TimerId id) const;
    bool isPaused(TimerId id) const;
    // Milliseconds until the next fire (kept while paused); 0 for unknown ids.
    double remainingMs(TimerId id) const;
    // Active timers, paused ones included.
    std::size_t count() const;

private:
    struct Timer {
        TimerId id = 0;
        double delayMs = 0;
        double dueMs = 0;
        double remainingMs = 0;  // while paused
        int limit = 1;           // 0 = forever
        int fired = 0;
        bool paused = false;
        bool dead = false;
        bool skipWalk = false;  // armed during this walk, or a no-delay timer that fired
        TimerCallback callback;
    };

    Timer* find(TimerId id);
    const Timer* find(TimerId id) const;
    Timer* nextDue(double nowMs);
    void sweep();

    std::vector<Timer> timers_;
    std::vector<Timer> armed_;  // armed during a walk, merged after it
    TimerId nextId_ = 1;
    double nowMs_ = 0;
    bool walking_ = false;
};

}  // namespace engine
