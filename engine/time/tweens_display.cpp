// The DisplayObject side of the tweens, apart from the core so the core links without the
// display tree.
#include "engine/time/tweens.h"

namespace engine {

namespace {

// Owns nothing of the object. TweenManager asks alive before each step, which is what allows get
// and set to follow the raw pointer.
class DisplayTarget final : public TweenTarget {
public:
    explicit DisplayTarget(DisplayObject& object) : object_(&object), alive_(object.alive()) {}
    bool alive() const override { return !alive_.expired(); }
    float get(Property p) const override { return object_->property(p); }
    void set(Property p, float value) override { object_->setProperty(p, value); }
    // Hands out the address without following it, so it can be compared even after the object is
    // deleted. It matches the address that cancel passes for the same object.
    const void* key() const override { return object_; }

private:
    DisplayObject* object_;  // valid while alive_ has not expired
    std::weak_ptr<void> alive_;
};

}  // namespace

std::unique_ptr<TweenTarget> tweenTargetFor(DisplayObject& object) {
    return std::make_unique<DisplayTarget>(object);
}

TweenId TweenManager::to(DisplayObject& object, const TweenProps& props, double durationMs,
                         Easing easing, double delayMs, TweenDone onComplete) {
    // The unique_ptr argument selects the other overload, so this does not call itself; starting
    // and timing are decided there.
    return to(tweenTargetFor(object), props, durationMs, easing, delayMs, std::move(onComplete));
}

TweenId TweenManager::from(DisplayObject& object, const TweenProps& props, double durationMs,
                           Easing easing, double delayMs, TweenDone onComplete) {
    return from(tweenTargetFor(object), props, durationMs, easing, delayMs, std::move(onComplete));
}

TweenId TweenManager::blink(DisplayObject& object, double periodMs) {
    return blink(tweenTargetFor(object), periodMs);
}

}  // namespace engine
