#include "engine/time/timers.h"

#include <algorithm>

namespace engine {

void TimerManager::setNow(double nowMs) {
    nowMs_ = nowMs;
}

TimerId TimerManager::after(double delayMs, TimerCallback callback, int count) {
    Timer t;
    const TimerId id = nextId_++;
    t.id = id;
    t.delayMs = std::max(0.0, delayMs);
    t.dueMs = nowMs_ + t.delayMs;
    t.limit = std::max(0, count);
    t.callback = std::move(callback);
    if (walking_) {
        t.skipWalk = true;
        armed_.push_back(std::move(t));
    } else {
        timers_.push_back(std::move(t));
    }
    return id;
}

TimerManager::Timer* TimerManager::find(TimerId id) {
    return const_cast<Timer*>(static_cast<const TimerManager*>(this)->find(id));
}

const TimerManager::Timer* TimerManager::find(TimerId id) const {
    if (id == 0) return nullptr;
    for (const auto* list : {&timers_, &armed_}) {
        for (const Timer& t : *list) {
            if (t.id == id) return t.dead ? nullptr : &t;
        }
    }
    return nullptr;
}

// The earliest due fire among the timers that were armed before this walk; ties go to the
// older timer, so equal delays fire in the order they were armed.
TimerManager::Timer* TimerManager::nextDue(double nowMs) {
    Timer* best = nullptr;
    for (Timer& t : timers_) {
        if (t.dead || t.paused || t.skipWalk || t.dueMs > nowMs + kSlackMs) continue;
        if (!best || t.dueMs < best->dueMs) best = &t;
    }
    return best;
}

void TimerManager::update(double nowMs) {
    if (walking_) return;  // a callback must not run the loop's update again
    nowMs_ = nowMs;
    walking_ = true;
    // A timer with no delay would be due forever within one update: it fires once a walk.
    std::vector<TimerId> firedZero;
    while (Timer* t = nextDue(nowMs)) {
        if (t->delayMs <= 0) {
            if (std::find(firedZero.begin(), firedZero.end(), t->id) != firedZero.end()) {
                // Already fired this walk: wait for the next update.
                t->skipWalk = true;
                continue;
            }
            firedZero.push_back(t->id);
        }
        ++t->fired;
        TimerEvent event{t->id, t->fired, t->dueMs};
        if (t->limit != 0 && t->fired >= t->limit) {
            t->dead = true;
        } else {
            t->dueMs += t->delayMs;
        }
        // What the callback arms counts from this fire's due time, not from the frame's.
        nowMs_ = std::min(event.timeMs, nowMs);
        // The vector does not move during the walk (new timers wait in armed_), so t and its
        // callback stay valid even when the callback cancels its own timer.
        t->callback(event);
    }
    nowMs_ = nowMs;
    walking_ = false;
    for (Timer& t : timers_) t.skipWalk = false;
    sweep();
}

void TimerManager::sweep() {
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    for (Timer& t : armed_) {
        if (t.dead) continue;
        t.skipWalk = false;
        timers_.push_back(std::move(t));
    }
    armed_.clear();
}

void TimerManager::pause(TimerId id) {
    Timer* t = find(id);
    if (!t || t->paused) return;
    t->paused = true;
    t->remainingMs = std::max(0.0, t->dueMs - nowMs_);
}

void TimerManager::resume(TimerId id) {
    Timer* t = find(id);
    if (!t || !t->paused) return;
    t->paused = false;
    t->dueMs = nowMs_ + t->remainingMs;
}

void TimerManager::cancel(TimerId id) {
    if (Timer* t = find(id)) t->dead = true;
    if (!walking_) sweep();
}

void TimerManager::cancelAll() {
    for (Timer& t : timers_) t.dead = true;
    for (Timer& t : armed_) t.dead = true;
    if (!walking_) sweep();
}

bool TimerManager::isActive(TimerId id) const {
    return find(id) != nullptr;
}

bool TimerManager::isPaused(TimerId id) const {
    const Timer* t = find(id);
    return t && t->paused;
}

double TimerManager::remainingMs(TimerId id) const {
    const Timer* t = find(id);
    if (!t) return 0;
    return t->paused ? t->remainingMs : std::max(0.0, t->dueMs - nowMs_);
}

std::size_t TimerManager::count() const {
    auto live = [](const Timer& t) { return !t.dead; };
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), live) +
                                    std::count_if(armed_.begin(), armed_.end(), live));
}

}  // namespace engine
