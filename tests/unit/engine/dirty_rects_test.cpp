// The set of boxes a frame is redrawn in, and the ops compared to find them.
#include "engine/display/dirty_rects.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_resources.h"

namespace {

using engine::DirtyRects;
using engine::PixelRect;

// Walks r pixel by pixel, so several boxes may cover it between them and no single one has to hold
// it. Boxes are half-open: x1 and y1 lie just outside. An empty r passes at once, since there is
// no pixel to miss.
bool covers(const DirtyRects& d, const PixelRect& r) {
    // Every pixel of r lies in some box.
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            bool in = false;
            for (const PixelRect& b : d.rects())
                in = in || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
            if (!in) return false;
        }
    }
    return true;
}

TEST(DirtyRects, MergesWhatOverlapsOrLiesCloseAndKeepsFarBoxesApart) {
    struct Case {
        const char* what;
        std::vector<PixelRect> in;
        std::vector<PixelRect> out;
    };
    // The numbers show what a union costs. The two bars hold 6400 and 9600 pixels but their union
    // would be the whole 614400, so they stay apart; closing the small gap gives 2100 against 900
    // + 1140. In the case with three boxes the first two lie apart, and the wide one joined to the
    // first gives {0, 0, 320, 20}, which then holds the second too.
    const Case cases[] = {
        {"overlapping", {{10, 10, 50, 50}, {30, 20, 70, 60}}, {{10, 10, 70, 60}}},
        {"crossing thin bars stay two",
         {{0, 100, 640, 110}, {300, 0, 310, 960}},
         {{0, 100, 640, 110}, {300, 0, 310, 960}}},
        {"inside another", {{10, 10, 200, 200}, {20, 20, 30, 30}}, {{10, 10, 200, 200}}},
        {"a small gap", {{10, 10, 40, 40}, {42, 10, 80, 40}}, {{10, 10, 80, 40}}},
        {"far apart",
         {{0, 0, 30, 30}, {500, 800, 530, 830}},
         {{0, 0, 30, 30}, {500, 800, 530, 830}}},
        {"a union that reaches a third",
         {{0, 0, 40, 20}, {280, 0, 320, 20}, {0, 0, 320, 18}},
         {{0, 0, 320, 20}}},
        {"clipped to the screen",
         {{-50, -50, 20, 20}, {630, 950, 700, 1000}},
         {{0, 0, 20, 20}, {630, 950, 640, 960}}},
        {"off the screen", {{-50, -50, -1, -1}, {640, 0, 700, 10}}, {}},
        {"empty", {{10, 10, 10, 50}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirtyRects d;
        // The size given here is what boxes are clipped to: {630, 950, 700, 1000} comes out as
        // {630, 950, 640, 960}, and a box with nothing left on the screen is dropped.
        d.reset(640, 960);
        for (const PixelRect& r : c.in) d.add(r);
        EXPECT_FALSE(d.full());
        // Compared as a list, so the order of the boxes counts as well as their extent.
        EXPECT_EQ(d.rects(), c.out);
        EXPECT_EQ(d.empty(), c.out.empty());
    }
}

TEST(DirtyRects, ManyBoxesMergeDownAndStillCoverEveryOne) {
    DirtyRects d;
    d.reset(640, 960);
    std::vector<PixelRect> in;
    // Five columns 128 apart and four rows 240 apart; the last box, i = 19, is {512, 720, 520,
    // 728}. Together they hold just 1280 pixels, and merging them down must not end in a full
    // redraw.
    for (int i = 0; i < 20; ++i)
        in.push_back({(i % 5) * 128, (i / 5) * 240, (i % 5) * 128 + 8, (i / 5) * 240 + 8});
    for (const PixelRect& r : in) d.add(r);
    ASSERT_FALSE(d.full());
    EXPECT_LE(static_cast<int>(d.rects().size()), DirtyRects::kMaxRects);
    // A merge may widen a box but must not lose a pixel, or a changed spot would keep its old
    // picture.
    for (const PixelRect& r : in) EXPECT_TRUE(covers(d, r));
}

TEST(DirtyRects, MostOfTheScreenOrAnAskIsDrawnWhole) {
    const PixelRect screen{0, 0, 640, 960};
    DirtyRects d;
    d.reset(640, 960);
    // 320000 of 614400 pixels, about 52 percent.
    d.add({0, 0, 640, 500});
    EXPECT_FALSE(d.full()) << "about half the screen is still drawn in part";
    // Another 192000 pixels bring the sum to 512000, about 83 percent, which tips the set over to
    // full.
    d.add({0, 600, 640, 900});
    EXPECT_TRUE(d.full());
    EXPECT_EQ(d.rects(), std::vector<PixelRect>{screen});
    // Once full, further boxes change nothing.
    d.add({1, 1, 2, 2});
    EXPECT_EQ(d.rects(), std::vector<PixelRect>{screen});

    // reset also ends the full state, so one object can serve frame after frame.
    d.reset(640, 960);
    EXPECT_TRUE(d.empty());
    d.markFull();
    EXPECT_EQ(d.rects(), std::vector<PixelRect>{screen});
    EXPECT_EQ(d.area(), screen.area());
}

TEST(DirtyRects, BoxesThatCutAPictureDrawnWholeGrowOverIt) {
    DirtyRects d;
    d.reset(640, 960);
    d.add({100, 100, 120, 120});  // cuts the picture's corner
    d.add({0, 900, 10, 910});     // far from it
    d.add({400, 400, 500, 500});  // holds it already
    // The result tells whether a box had to grow. Here the first one does, from {100, 100, 120,
    // 120} out to the picture's far corner.
    EXPECT_TRUE(d.growToCover({110, 110, 200, 160}));
    EXPECT_TRUE(covers(d, {100, 100, 200, 160}));
    EXPECT_FALSE(d.growToCover({420, 420, 480, 480}));
    EXPECT_FALSE(d.growToCover({300, 0, 310, 10})) << "a picture no box touches";
    EXPECT_EQ(d.rects().size(), 3u);
    // A box the picture does not touch keeps both its size and its place in the list.
    EXPECT_EQ(d.rects()[1], (PixelRect{0, 900, 10, 910}));
}

// Two frames of a small scene drawn by the software painter, compared op by op.
class DrawListDiff : public ::testing::Test {
protected:
    DrawListDiff() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    // The software renderer draws into surface_, so it has to go before the surface is freed.
    ~DrawListDiff() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // Anchored at its top-left corner, so x, y, w and h read directly as the pixel box the cases
    // expect.
    engine::Rect& rect(engine::Group& g, float x, float y, float w, float h) {
        auto& r = g.add<engine::Rect>(w, h);
        r.setAnchor(0, 0);
        r.setPosition(x, y);
        r.setFillColor({1, 0, 0, 1});
        return r;
    }
    // Draws the current stage with a painter of its own and hands back the ops it noted, so two
    // calls around a change give the two frames to compare.
    engine::DrawList record() {
        engine::DrawList list;
        engine::SdlPainter painter(renderer_, resources_, engine::computeLetterbox(640, 960), 0);
        painter.record(&list);
        painter.drawTree(stage_);
        return list;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    engine::SdlResources resources_{"."};
    engine::Stage stage_;
};

TEST_F(DrawListDiff, FindsThePixelsOfWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(engine::Rect& a, engine::Rect& b, engine::Group& clipped)> change;
        std::vector<PixelRect> mustCover;
    };
    // a at (100,100) 50x50, b at (300,300) 40x40 over a clipped group's rect at (500, 600).
    const Case cases[] = {
        {"nothing", [](auto&, auto&, auto&) {}, {}},
        {"a moves", [](auto& a, auto&, auto&) { a.setPosition(120, 100); }, {{100, 100, 170, 150}}},
        {"b is removed", [](auto&, auto& b, auto&) { b.removeSelf(); }, {{300, 300, 340, 340}}},
        {"a changes colour",
         [](auto& a, auto&, auto&) {
             // Same place and size: the op differs in its colour alone and must still be found.
             a.setFillColor({0, 1, 0, 1});
         },
         {{100, 100, 150, 150}}},
        {"a goes on top", [](auto& a, auto&, auto&) { a.toFront(); }, {{100, 100, 150, 150}}},
        {"the clip widens",
         [](auto&, auto&, auto& g) {
             // The group stands at (500, 600) and its clip grows from 20 x 20 to 60 x 30, so the
             // rect inside shows more without changing itself. The box to cover is a part that was
             // hidden before.
             g.setClip(engine::Bounds{0, 0, 60, 30});
         },
         {{520, 620, 560, 630}}},
        {"a fades", [](auto& a, auto&, auto&) { a.setAlpha(0.5f); }, {{100, 100, 150, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh scene, since the one before may have moved or removed its
        // objects.
        stage_.sceneLayer().clear();
        auto& a = rect(stage_.sceneLayer(), 100, 100, 50, 50);
        auto& b = rect(stage_.sceneLayer(), 300, 300, 40, 40);
        auto& g = stage_.sceneLayer().add<engine::Group>();
        g.setPosition(500, 600);
        g.setClip(engine::Bounds{0, 0, 20, 20});
        rect(g, 0, 0, 60, 30);
        const engine::DrawList before = record();
        // May delete b, so nothing after this line uses the references.
        c.change(a, b, g);
        const engine::DrawList after = record();
        engine::DirtyRects d;
        d.reset(640, 960);
        engine::diffDrawLists(before, after, d);
        EXPECT_FALSE(d.full());
        EXPECT_EQ(d.empty(), c.mustCover.empty());
        // The area limit below comes to 2 * (3500 + 8192) = 23384 pixels, under 4 percent of the
        // screen, so a diff that simply marks large parts as changed fails.
        for (const PixelRect& r : c.mustCover) EXPECT_TRUE(covers(d, r));
        // Nothing far from the change: a's and b's boxes are only touched when they changed.
        EXPECT_LE(d.area(), 2 * (70 * 50 + 2 * 64 * 64));
    }
}

}  // namespace
