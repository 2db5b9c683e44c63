/*
 * Drives the slider with made-up touches and checks where it comes to rest. A press, a move and a
 * release set a target and a speed; each later call to SliderX or SliderY then glides one step
 * nearer and returns the position. Positions are zero or negative, so page n of a horizontal pager
 * lies at -(n - 1) * 640. The third argument of the limit setters picks the mode: 1 scrolls freely
 * between pixel limits, 2 and 3 turn pages.
 */
#include "ui/sliders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/input/events.h"

namespace hangman {
namespace {

constexpr double kPage = 640;

engine::TouchEvent touch(engine::TouchPhase phase, double x, double seconds, double y = 480) {
    engine::TouchEvent e;
    e.phase = phase;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    e.timeMs = seconds * 1000;
    return e;
}

// A drag of `dx` pixels that takes `seconds` from press to release.
void dragX(Sliders& s, double dx, double seconds, double fromX = 400) {
    // Began must come first, as it fixes the starting point. The move and the release share place
    // and time, so the release adds no distance of its own.
    s.BeganX(touch(engine::TouchPhase::Began, fromX, 10));
    s.MovedX(touch(engine::TouchPhase::Moved, fromX + dx, 10 + seconds));
    s.EndedX(touch(engine::TouchPhase::Ended, fromX + dx, 10 + seconds));
}

void dragY(Sliders& s, double dy, double seconds) {
    s.BeganY(touch(engine::TouchPhase::Began, 320, 10, 400));
    s.MovedY(touch(engine::TouchPhase::Moved, 320, 10 + seconds, 400 + dy));
    s.EndedY(touch(engine::TouchPhase::Ended, 320, 10 + seconds, 400 + dy));
}

// Frames until the glide stops; the position then.
double settleX(Sliders& s) {
    // Each call to SliderX is itself a frame of the glide, so two equal readings mean rest. The
    // cap ends the loop even if the position became NaN, which never equals itself.
    double last = s.SliderX();
    for (int frame = 0; frame < 2000; ++frame) {
        const double now = s.SliderX();
        if (now == last) break;
        last = now;
    }
    return last;
}

double settleY(Sliders& s) {
    double last = s.SliderY();
    for (int frame = 0; frame < 2000; ++frame) {
        const double now = s.SliderY();
        if (now == last) break;
        last = now;
    }
    return last;
}

double divisorOf(const Sliders& s) {
    // A faster release gives a smaller divisor and so a quicker glide. For 200 px in 0.5 s, or 400
    // px/s, the 9.17 expected below means a speed of 100, a quarter of that: 10 - 100 / 120.
    return std::clamp(10 - std::abs(s.speed / 120), 2.0, 10.0);
}

void pager(Sliders& s, int pages, double at = 0) {
    // In mode 3 the limits are page indices, 0 to pages - 1, whereas the position set next is in
    // pixels.
    s.SetLimitsX(0, pages - 1, 3);
    s.LastPositionX(at);
}

// target is where the release aims before the limits apply, and page is where the glide ends: with
// 4 pages the target may be six pages on while the rest is on page 4.
struct WorkedRelease {
    double drag;
    double seconds;
    int pages;
    double target;
    double divisor;
    int page;
};

// A slow drag needs a quarter page, 160 px: 100 springs back and 200 turns one page. A flick goes
// by speed, so 150 px in 0.05 s, at 3000 px/s, aims six pages on although it is shorter than a
// quarter page.
TEST(SlidersPaging, WorkedReleasesFromPageOne) {
    const WorkedRelease cases[] = {
        {-100, 0.5, 10, 0, 9.58, 1},           {-200, 0.5, 10, -kPage, 9.17, 2},
        {-300, 0.15, 10, -kPage, 5.83, 2},     {-600, 0.1, 10, -6 * kPage, 2, 7},
        {-600, 0.1, 4, -6 * kPage, 2, 4},  // fewer pages: the last one
        {-150, 0.05, 10, -6 * kPage, 3.75, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.drag << " px in " << c.seconds << " s, " << c.pages << " pages");
        Sliders s;
        pager(s, c.pages);
        dragX(s, c.drag, c.seconds);
        EXPECT_DOUBLE_EQ(s.destino_x, c.target);
        EXPECT_NEAR(divisorOf(s), c.divisor, 0.01);
        settleX(s);
        EXPECT_EQ(s.GetPagerX(), c.page);
        // Rounded-up steps leave a glide to a later page short of it by under a divisor.
        const double place = -(c.page - 1) * kPage;
        EXPECT_GE(s.f_x, place);
        EXPECT_LT(s.f_x, place + c.divisor);
    }
}

TEST(SlidersPaging, QuarterPageDecidesSlowDragsBothWays) {
    const struct {
        double drag;
        int page;
    } cases[] = {{150, 2}, {-150, 2}, {160, 1}, {-160, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        Sliders s;
        pager(s, 5, -kPage);
        dragX(s, c.drag, 0.5);
        settleX(s);
        EXPECT_EQ(s.GetPagerX(), c.page);
    }
}

TEST(SlidersPaging, TapKeepsThePageExactly) {
    for (int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        // A tap must aim at the exact page position, or the 7 px left over from earlier glides
        // could build up.
        Sliders s;
        // Later pages rest a little short of their position, as glides leave them.
        pager(s, 5, -(page - 1) * kPage + (page > 1 ? 7 : 0));
        dragX(s, 0, 1.0 / 60);
        EXPECT_DOUBLE_EQ(s.destino_x, -(page - 1) * kPage);
        EXPECT_FALSE(std::isnan(s.speed));
        settleX(s);
        EXPECT_EQ(s.GetPagerX(), page);
    }
}

// With no time between press and release, distance over time would be infinite, or NaN for a drag
// of 0. The speed has to count as 0 instead, which gives the divisor 10 and leaves the
// quarter-page rule to decide.
TEST(SlidersPaging, ReleaseInTheSameInstantIsASlowDrag) {
    const struct {
        double drag;
        int page;
    } cases[] = {{-200, 2}, {-100, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        Sliders s;
        pager(s, 5);
        dragX(s, c.drag, 0);
        EXPECT_TRUE(std::isfinite(s.speed));
        EXPECT_TRUE(std::isfinite(s.destino_x));
        EXPECT_DOUBLE_EQ(divisorOf(s), 10);
        settleX(s);
        EXPECT_EQ(s.GetPagerX(), c.page);
    }
}

TEST(SlidersPaging, LimitsHoldWhileDraggingAndGliding) {
    Sliders s;
    pager(s, 3);
    s.BeganX(touch(engine::TouchPhase::Began, 100, 1));
    s.MovedX(touch(engine::TouchPhase::Moved, 400, 1.5));
    EXPECT_DOUBLE_EQ(s.f_x, 0);  // dragging right on page 1
    s.EndedX(touch(engine::TouchPhase::Ended, 400, 2));
    EXPECT_DOUBLE_EQ(settleX(s), 0);
    EXPECT_DOUBLE_EQ(s.destino_x, 0);

    // The same slider is used again, so this call replaces both the limits and the position left
    // by the first half.
    pager(s, 3, -2 * kPage);
    s.BeganX(touch(engine::TouchPhase::Began, 600, 3));
    s.MovedX(touch(engine::TouchPhase::Moved, 20, 3.5));
    EXPECT_DOUBLE_EQ(s.f_x, -2 * kPage);  // dragging left on the last page
    s.EndedX(touch(engine::TouchPhase::Ended, 20, 3.5));
    EXPECT_DOUBLE_EQ(settleX(s), -2 * kPage);
    EXPECT_EQ(s.GetPagerX(), 3);
}

TEST(SlidersPaging, MovedFromThirtyPixelsUntilRest) {
    Sliders s;
    pager(s, 5);
    s.BeganX(touch(engine::TouchPhase::Began, 400, 1));
    s.MovedX(touch(engine::TouchPhase::Moved, 370, 1.1));
    EXPECT_FALSE(s.Moved());  // exactly 30 is not yet a drag
    s.MovedX(touch(engine::TouchPhase::Moved, 369, 1.2));
    EXPECT_TRUE(s.Moved());
    s.SliderX();  // finger down: no glide, the flag stays
    EXPECT_TRUE(s.Moved());
    s.EndedX(touch(engine::TouchPhase::Ended, 200, 1.5));
    s.SliderX();
    EXPECT_TRUE(s.Moved());  // still gliding
    settleX(s);
    EXPECT_FALSE(s.Moved());
}

// 950 / 640 is 1.48 and rounds to 1, which is page 2; 970 / 640 is 1.52 and 960 / 640 is exactly
// 1.5, and both give page 3.
TEST(SlidersPaging, PageFromPositionRoundsHalvesUp) {
    Sliders s;
    pager(s, 5, -950);
    EXPECT_EQ(s.GetPagerX(), 2);
    s.LastPositionX(-970);
    EXPECT_EQ(s.GetPagerX(), 3);
    s.LastPositionX(-960);  // exactly half way
    EXPECT_EQ(s.GetPagerX(), 3);
    EXPECT_EQ(s.MaxPager(), 5);
}

TEST(SlidersPaging, MarksFollowThePage) {
    engine::Group group;
    Sliders s;
    s.Create(group);
    s.SetLimitsX(0, 3, 3);
    s.SetCircleColorBack(139, 99, 63);
    s.SetCircleColorFore(224, 157, 37);
    s.SetPositionMarkPager(650, 25);
    ASSERT_EQ(s.circles().size(), 4u);
    // Four dots 25 apart are centred on x = 320, so the first sits at 320 - 1.5 * 25 = 282.5.
    const float xs[] = {282.5f, 307.5f, 332.5f, 357.5f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(s.circles()[k]->x(), xs[k]);
        EXPECT_FLOAT_EQ(s.circles()[k]->y(), 650);
    }
    EXPECT_EQ(s.mark()->fillColor(), engine::Color::rgb255(224, 157, 37));
    EXPECT_FLOAT_EQ(s.mark()->x(), xs[0]);

    dragX(s, -600, 0.1);  // a flick past the last page
    settleX(s);
    EXPECT_EQ(s.GetPager(), 4);
    EXPECT_FLOAT_EQ(s.mark()->x(), xs[3]);
}

TEST(SlidersPaging, RememberedPositionPastTheLastPageStillMarksADot) {
    engine::Group group;
    Sliders s;
    s.Create(group);
    s.SetLimitsX(0, 2, 3);
    // This is the place of page 6 in a pager of three, so an unclamped page would index past the
    // last dot.
    s.LastPositionX(-5 * kPage);
    s.SetPositionMarkPager(650, 25);
    EXPECT_FLOAT_EQ(s.mark()->x(), s.circles()[2]->x());
    EXPECT_DOUBLE_EQ(s.SliderX(), -2 * kPage);  // the first glide step cuts it back
}

// Here a drag of exactly the threshold stays put, unlike mode 3, where 160 already turns the page.
// Speed adds nothing either: 600 px in 0.1 s moves one page.
TEST(SlidersOtherModes, ReleaseRules) {
    // mode 2: strictly beyond a quarter page, no flick
    for (const auto& [drag, page] : {std::pair{-160.0, 1}, {-161.0, 2}, {-600.0, 2}}) {
        SCOPED_TRACE(drag);
        Sliders s;
        s.SetLimitsX(0, 9, 2);
        dragX(s, drag, 0.1);
        settleX(s);
        EXPECT_EQ(s.GetPagerX(), page);
    }
    // vertical paging: a third of the height, strictly
    for (const auto& [drag, page] : {std::pair{-320.0, 1}, {-321.0, 2}, {321.0, 1}}) {
        SCOPED_TRACE(drag);
        Sliders s;
        s.SetLimitsY(0, 3, 3);
        dragY(s, drag, 0.1);
        settleY(s);
        EXPECT_EQ(s.GetPagerY(), page);
        EXPECT_LE(s.f_y, 0);
    }
}

TEST(SlidersOtherModes, FreeScrollingThrowsOnlyQuickReleases) {
    Sliders s;
    s.SetLimitsX(-2000, 0, 1);
    dragX(s, -100, 0.2);  // 200 ms: thrown by 100 * 500 / 200
    EXPECT_DOUBLE_EQ(s.destino_x, -250);
    const double rest = settleX(s);  // a glide to the left rests short by under a divisor
    EXPECT_GE(rest, -250);
    EXPECT_LT(rest, -240);

    dragX(s, -100, 0.4);  // held too long: back to 0
    EXPECT_DOUBLE_EQ(s.destino_x, 0);
    dragX(s, -100, 0);  // same instant: a slow drag, no division by zero
    EXPECT_DOUBLE_EQ(s.destino_x, 0);

    // The throw is 500 * 500 / 100 = 2500 px, and the glide stops exactly on the limit at -2000.
    dragX(s, -500, 0.1);  // thrown to -2500, past the range: kept inside it
    EXPECT_DOUBLE_EQ(settleX(s), -2000);
}

}  // namespace
}  // namespace hangman
