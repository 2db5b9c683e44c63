#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

enum class Easing {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

// Progress t in 0..1 to eased progress; every easing maps 0 to 0 and 1 to 1 (back and
// elastic overshoot in between).
float ease(Easing easing, float t);

// The end values of a tween; properties left empty are not animated.
struct TweenProps {
    // The initialisers let callers name only what they animate: {.x = 10, .alpha = 0}.
    std::optional<float> x = std::nullopt, y = std::nullopt, alpha = std::nullopt;
    std::optional<float> xScale = std::nullopt, yScale = std::nullopt;
    std::optional<float> rotation = std::nullopt, width = std::nullopt, height = std::nullopt;
    std::optional<float> flipAngle = std::nullopt;
};

// What a tween drives. The DisplayObject overloads wrap the object in one; tests and other
// animated things can supply their own.
class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    // Called before every step; false once the target is gone, which drops its tweens
    // without their onComplete.
    virtual bool alive() const = 0;
    // Called when the tween starts moving (after its delay) and on every step.
    virtual float get(Property p) const = 0;
    virtual void set(Property p, float value) = 0;
    // Identity for cancelling all tweens of one target.
    virtual const void* key() const = 0;
};

using TweenId = std::uint64_t;  // 0 = none
using TweenDone = std::function<void()>;

// Tweens on the loop's clock; like TimerManager it only knows the times handed to it.
// Start values are read when a tween's delay is over, so a tween delayed until another one
// ends continues from where that one left the object. onComplete runs once, after the
// final values are set; tweens started or cancelled inside it take effect after the walk.
class TweenManager {
public:
    // As for timers: a tween of N frames ends on frame N despite the rounding of times.
    static constexpr double kSlackMs = 1e-3;

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Sets the time new tweens count from; the loop calls it at the start of every frame.
    void setNow(double nowMs);
    double now() const { return nowMs_; }

    // Animates from the current values to `props`.
    TweenId to(DisplayObject& object, const TweenProps& props, double durationMs,
               Easing easing = Easing::Linear, double delayMs = 0, TweenDone onComplete = {});
    // Sets `props` at once and animates back to the values the object had.
    TweenId from(DisplayObject& object, const TweenProps& props, double durationMs,
                 Easing easing = Easing::Linear, double delayMs = 0, TweenDone onComplete = {});
    // Alpha goes 1 -> 0 -> 1 once per period, forever. Cancelling leaves alpha where the
    // blink had it: set it back yourself.
    TweenId blink(DisplayObject& object, double periodMs);

    TweenId to(std::unique_ptr<TweenTarget> target, const TweenProps& props, double durationMs,
               Easing easing = Easing::Linear, double delayMs = 0, TweenDone onComplete = {});
    TweenId from(std::unique_ptr<TweenTarget> target, const TweenProps& props, double durationMs,
                 Easing easing = Easing::Linear, double delayMs = 0, TweenDone onComplete = {});
    TweenId blink(std::unique_ptr<TweenTarget> target, double periodMs);

    // Called by the loop once a frame, after the timers.
    void update(double nowMs);

    // Cancelled tweens leave their target as it is and never call onComplete.
    void cancel(TweenId id);
    void cancel(const DisplayObject& object);
    void cancelTarget(const void* key);
    void cancelAll();
    // Paused tweens keep their progress; resume() continues from it.
    void pause(TweenId id);
    void resume(TweenId id);

    bool isActive(TweenId id) const;
    // Active tweens (paused and delayed ones included); the developer overlay shows it.
    std::size_t count() const;

private:
    enum class Kind { To, Blink };
    struct Channel {
        Property property;
        float start = 0;
        float end = 0;
    };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::To;
        std::unique_ptr<TweenTarget> target;
        std::vector<Channel> channels;
        double startMs = 0;  // when the delay ends
        double durationMs = 0;
        double pausedAtMs = 0;
        Easing easing = Easing::Linear;
        bool started = false;
        bool paused = false;
        bool dead = false;
        TweenDone onComplete;
    };

    TweenId add(Tween tween);
    Tween* find(TweenId id);
    const Tween* find(TweenId id) const;
    void step(Tween& tween, double nowMs);
    void sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;  // started during a walk, merged after it
    TweenId nextId_ = 1;
    double nowMs_ = 0;
    bool walking_ = false;
};

// The adapter the DisplayObject overloads use: it stops when the object is deleted.
std::unique_ptr<TweenTarget> tweenTargetFor(DisplayObject& object);

}  // namespace engine
