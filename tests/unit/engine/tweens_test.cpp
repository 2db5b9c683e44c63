/*
 * Runs tweens on hand-fed times and checks the values they write. to() and from() hand the manager
 * a target, and update() asks it whether its object is alive before writing, so a tween whose
 * object is gone is dropped without completing. The fake target keeps properties in a map and
 * fails the test if a deleted object is written to; the last test uses real display objects.
 * Completion callbacks run inside update() and may start or cancel tweens.
 */
#include "engine/time/tweens.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

// Properties in a map; `gone` is shared with the test so it can "delete" the object.
struct FakeObject {
    std::map<Property, float> values{{Property::X, 0}, {Property::Alpha, 1}};
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);
    float x() { return values[Property::X]; }
    float alpha() { return values[Property::Alpha]; }
};

class FakeTarget final : public TweenTarget {
public:
    explicit FakeTarget(FakeObject& o) : object_(&o), gone_(o.gone) {}
    bool alive() const override { return !*gone_; }
    // object_ points to a non-const FakeObject, so operator[] compiles in this const method; a
    // property not yet in the map is added as 0.
    float get(Property p) const override { return object_->values[p]; }
    void set(Property p, float v) override {
        EXPECT_FALSE(*gone_) << "a tween touched a deleted target";
        object_->values[p] = v;
    }
    // The object's address, so separate FakeTargets made for one object share a key and
    // cancelTarget() finds them all.
    const void* key() const override { return object_; }

private:
    FakeObject* object_;
    std::shared_ptr<bool> gone_;
};

std::unique_ptr<TweenTarget> target(FakeObject& o) {
    return std::make_unique<FakeTarget>(o);
}

TEST(EasingTest, EveryEasingStartsAtZeroAndEndsAtOne) {
    for (Easing e : {Easing::Linear, Easing::InSine, Easing::OutSine, Easing::InOutSine,
                     Easing::InQuad, Easing::OutQuad, Easing::InOutQuad, Easing::InCubic,
                     Easing::OutCubic, Easing::InOutCubic, Easing::InBack, Easing::OutBack,
                     Easing::InOutBack, Easing::OutElastic, Easing::OutBounce}) {
        EXPECT_FLOAT_EQ(ease(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(ease(e, 1), 1) << static_cast<int>(e);
        // Just short of the end the value must be near 1 already, which catches a curve that jumps
        // there at the last moment.
        EXPECT_NEAR(ease(e, 1 - 1e-4f), 1, 0.01) << "continuous at the end " << static_cast<int>(e);
    }
}

TEST(EasingTest, ShapesInTheMiddle) {
    EXPECT_FLOAT_EQ(ease(Easing::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(ease(Easing::InQuad, 0.5f), 0.25f);
    // OutQuad mirrors InQuad: 1 - 0.5 * 0.5 is 0.75.
    EXPECT_FLOAT_EQ(ease(Easing::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(ease(Easing::InOutSine, 0.5f), 0.5f, 1e-6);
    EXPECT_GT(ease(Easing::OutBack, 0.7f), 1) << "overshoots before settling";
    EXPECT_LT(ease(Easing::InBack, 0.2f), 0) << "pulls back before leaving";
}

class TweensTest : public ::testing::Test {
protected:
    TweenManager tweens;
    FakeObject obj;
};

TEST_F(TweensTest, MovesToTheEndValueAndCompletesOnce) {
    int completions = 0;
    tweens.to(target(obj), {.x = 100}, 1000, Easing::Linear, 0, [&] { ++completions; });
    tweens.update(250);
    EXPECT_FLOAT_EQ(obj.x(), 25);
    tweens.update(1000);
    tweens.update(2000);
    EXPECT_FLOAT_EQ(obj.x(), 100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

// 400 ms is 24 frames, so a fade started on frame 7 ends on 31.
TEST_F(TweensTest, TweensOfWholeFramesEndOnTheirFrameOfTheVirtualClock) {
    // (frame started, duration, frame it must end on): 400 ms fades, a 1 s slide.
    const struct {
        int startedAt;
        double durationMs;
        int endsAt;
    } cases[] = {{7, 400, 31}, {16, 400, 40}, {2, 1000, 62}, {4, 500, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startedAt);
        Clock clock = Clock::makeVirtual(0);
        int frame = 0, endedAt = -1;
        for (; frame < c.startedAt; ++frame) clock.advanceFrame();
        tweens.setNow(clock.runningMs());
        // From the second case on x already stands at 100 and does not move; what counts is the
        // frame on which the callback runs.
        tweens.to(target(obj), {.x = 100}, c.durationMs, Easing::Linear, 0,
                  [&] { endedAt = frame; });
        while (frame < c.endsAt + 2) {
            clock.advanceFrame();
            ++frame;
            tweens.setNow(clock.runningMs());
            tweens.update(clock.runningMs());
        }
        EXPECT_EQ(endedAt, c.endsAt);
    }
}

TEST_F(TweensTest, DelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    tweens.to(target(obj), {.x = 100}, 100);
    // At 100 ms this tween reads x, by then 100, as its start, so 150 ms is halfway from 100 to
    // 200. A start read at creation would have been 0 and given 100 there.
    tweens.to(target(obj), {.x = 200}, 100, Easing::Linear, 100);
    tweens.update(50);
    EXPECT_FLOAT_EQ(obj.x(), 50);
    tweens.update(100);
    EXPECT_FLOAT_EQ(obj.x(), 100);
    tweens.update(150);
    EXPECT_FLOAT_EQ(obj.x(), 150);
}

TEST_F(TweensTest, FromSetsTheStartAtOnceAndReturns) {
    obj.values[Property::Alpha] = 1;
    // from() keeps the present alpha, 1, as the end value and writes 0 straight away, before any
    // update.
    tweens.from(target(obj), {.alpha = 0}, 100);
    EXPECT_FLOAT_EQ(obj.alpha(), 0);
    tweens.update(100);
    EXPECT_FLOAT_EQ(obj.alpha(), 1);
}

TEST_F(TweensTest, TweenStartedInOnCompleteRunsFromTheNextUpdate) {
    tweens.to(target(obj), {.x = 100}, 100, Easing::Linear, 0,
              [&] { tweens.to(target(obj), {.x = 0}, 100); });
    tweens.update(100);
    EXPECT_FLOAT_EQ(obj.x(), 100);
    EXPECT_EQ(tweens.count(), 1u);
    // The new tween began at 100 ms, so it is halfway back from 100 to 0.
    tweens.update(150);
    EXPECT_FLOAT_EQ(obj.x(), 50);
}

TEST_F(TweensTest, CancelledTweensStayPutAndNeverComplete) {
    bool completed = false;
    const TweenId id =
        tweens.to(target(obj), {.x = 100}, 100, Easing::Linear, 0, [&] { completed = true; });
    tweens.update(50);
    tweens.cancel(id);
    tweens.update(200);
    EXPECT_FLOAT_EQ(obj.x(), 50);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tweens.isActive(id));
}

TEST_F(TweensTest, CancelByTargetLeavesOtherObjectsRunning) {
    FakeObject other;
    tweens.to(target(obj), {.x = 100}, 100);
    tweens.to(target(obj), {.alpha = 0}, 100);
    tweens.to(target(other), {.x = 100}, 100);
    tweens.cancelTarget(&obj);
    EXPECT_EQ(tweens.count(), 1u);
    tweens.update(100);
    EXPECT_FLOAT_EQ(obj.x(), 0);
    EXPECT_FLOAT_EQ(other.x(), 100);
}

TEST_F(TweensTest, CancelAllInsideOnCompleteStopsTheRest) {
    FakeObject other;
    tweens.to(target(obj), {.x = 100}, 100, Easing::Linear, 0, [&] { tweens.cancelAll(); });
    tweens.to(target(other), {.x = 100}, 200);
    tweens.update(100);
    tweens.update(200);
    EXPECT_FLOAT_EQ(other.x(), 0) << "cancelled before its step in the same walk";
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, DeletedTargetIsNeverTouchedAgain) {
    bool completed = false;
    tweens.to(target(obj), {.x = 100}, 100, Easing::Linear, 0, [&] { completed = true; });
    tweens.update(50);
    *obj.gone = true;
    tweens.update(100);  // FakeTarget::set fails the test if called
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, OnCompleteThatDeletesTheTargetStopsItsOtherTweens) {
    tweens.to(target(obj), {.x = 100}, 100, Easing::Linear, 0, [&] { *obj.gone = true; });
    tweens.to(target(obj), {.alpha = 0}, 200);
    // Both tweens are live in this update. The second comes up after the first one's callback has
    // marked the object gone, so liveness has to be checked tween by tween, not once per update.
    tweens.update(100);
    tweens.update(150);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, PauseKeepsProgress) {
    const TweenId id = tweens.to(target(obj), {.x = 100}, 100);
    tweens.update(40);
    tweens.pause(id);
    tweens.update(1000);
    EXPECT_FLOAT_EQ(obj.x(), 40);
    tweens.resume(id);
    // The tween resumed at 1000 with 40 of its 100 ms done; 30 more make 70.
    tweens.update(1030);
    EXPECT_FLOAT_EQ(obj.x(), 70);
}

TEST_F(TweensTest, BlinkGoesOneToZeroToOneEachPeriodUntilCancelled) {
    const TweenId id = tweens.blink(target(obj), 1500);
    struct Sample {
        double ms;
        float alpha;
    };
    // Alpha falls for 750 ms and rises for 750. The leap from 2250 to 30000 lands on 20 whole
    // periods, so one update across many periods must still find the right phase.
    for (const Sample s : {Sample{0, 1}, Sample{375, 0.5f}, Sample{750, 0}, Sample{1125, 0.5f},
                           Sample{1500, 1}, Sample{2250, 0}, Sample{30000, 1}}) {
        tweens.update(s.ms);
        EXPECT_NEAR(obj.alpha(), s.alpha, 1e-4) << "at " << s.ms;
    }
    // Half a period past 30000, where alpha is 0; a cancel that restored it would show as 1.
    tweens.update(30750);
    tweens.cancel(id);
    tweens.update(31500);
    EXPECT_NEAR(obj.alpha(), 0, 1e-4) << "cancel does not restore alpha";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(DisplayTweensTest, DeletedDisplayObjectIsDroppedAndCancelByObjectWorks) {
    Group parent;
    Rect& doomed = parent.add<Rect>(10, 10);
    Rect& kept = parent.add<Rect>(10, 10);
    TweenManager tweens;
    tweens.to(doomed, {.x = 100, .alpha = 0}, 100);
    tweens.blink(kept, 100);
    // With this the manager holds three tweens: the call for x and alpha together makes one, not
    // two.
    tweens.to(kept, {.rotation = 90}, 100);
    tweens.update(50);
    EXPECT_FLOAT_EQ(doomed.x(), 50);
    // doomed is a dangling reference after this, so nothing below may read it.
    doomed.removeSelf();
    tweens.update(60);  // would write into freed memory without the liveness check
    EXPECT_EQ(tweens.count(), 2u);
    tweens.cancel(kept);
    EXPECT_EQ(tweens.count(), 0u);
    tweens.update(100);
    // The last step ran at 60 of 100 ms, and 90 * 0.6 is 54; the update at 100 finds no tween
    // left.
    EXPECT_FLOAT_EQ(kept.rotation(), 54);
}

}  // namespace
}  // namespace engine
