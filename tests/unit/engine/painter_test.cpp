// The SDL painter on the software renderer, drawing into a surface the test reads back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/display/letterbox.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_resources.h"
#include "support/art.h"

namespace {

using Rgb = std::array<int, 3>;

// A window of any shape, as the software renderer draws it.
class Canvas {
public:
    Canvas(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        box_ = engine::computeLetterbox(w, h);
    }
    ~Canvas() {
        layers_.clear();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() { return renderer_; }
    SDL_Surface* surface() { return surface_; }
    engine::SdlResources& resources() { return resources_; }
    engine::SdlLayerPool& layers() { return layers_; }
    const engine::Letterbox& box() const { return box_; }
    void draw(engine::Group& root, bool withLayers = true) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        {
            engine::SdlPainter painter(renderer_, resources_, box_, 0,
                                       withLayers ? &layers_ : nullptr);
            painter.drawTree(root);
        }
        SDL_RenderPresent(renderer_);
    }
    // Draws again only the boxes in which `now` differs from `before`, over what is shown;
    // returns those boxes.
    engine::DirtyRects redrawChanged(const engine::DrawList& before, const engine::DrawList& now) {
        engine::DirtyRects dirty;
        dirty.reset(640, 960);
        engine::diffDrawLists(before, now, dirty);
        engine::SdlPainter painter(renderer_, resources_, box_, 0, &layers_);
        for (const engine::PixelRect& r : dirty.rects()) painter.replay(now, r);
        return dirty;
    }
    // Every pixel drawn so far (the canvas is 640 x 960).
    std::vector<Uint32> pixels() {
        SDL_RenderFlush(renderer_);
        const auto* p = static_cast<const Uint32*>(surface_->pixels);
        return std::vector<Uint32>(p, p + static_cast<std::ptrdiff_t>(surface_->w) * surface_->h);
    }
    // The pixel under a logical point.
    Rgb at(float x, float y) const {
        const engine::Point p = box_.logicalToWindow({x, y});
        const auto* row =
            static_cast<const Uint8*>(surface_->pixels) + static_cast<int>(p.y) * surface_->pitch;
        Uint32 v = reinterpret_cast<const Uint32*>(row)[static_cast<int>(p.x)];
        Uint8 r, g, b;
        SDL_GetRGB(v, surface_->format, &r, &g, &b);
        return {r, g, b};
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    engine::SdlResources resources_{"."};
    engine::SdlLayerPool layers_;
    engine::Letterbox box_;
};

// Anchor 0, 0 makes x and y the top left corner, which is also the point a later setRotation turns
// about. The group keeps the object; the caller gets a reference for further changes.
engine::Rect& rect(engine::Group& g, float x, float y, float w, float h, engine::Color c) {
    auto& r = g.add<engine::Rect>(w, h);
    r.setAnchor(0, 0);
    r.setPosition(x, y);
    r.setFillColor(c);
    return r;
}

using enginetest::art;

void expectNear(const Rgb& got, const Rgb& want, int tolerance, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
}

TEST(PainterClip, OnlyTheBandsShowOutsideTheLogicalScreenInAWideWindow) {
    // 16:9 at 960 px high: 533 logical units of window on each side of the screen, more
    // than the 300 the side bands cover.
    Canvas wide(1707, 960);
    engine::Stage stage;
    const engine::Color cloud{1, 1, 1, 1}, band{0, 0, 1, 1};
    // The clouds run from x -520 to 1160, nearly the whole width of the window, so black at -450
    // and 700 can only come from clipping. The band covers -300 to 0 and sits in the global layer,
    // which is not clipped to the screen.
    rect(stage.sceneLayer(), -520, 100, 1680, 200, cloud);
    // A turned one goes through the geometry path.
    rect(stage.sceneLayer(), -520, 500, 1680, 100, cloud).setRotation(2);
    rect(stage.effects(), -520, 700, 1680, 50, cloud);
    rect(stage.overlay(), -520, 800, 1680, 50, cloud);
    rect(stage.global(), -300, -200, 300, 1200, band);
    wide.draw(stage);
    // One height for each cloud. The turned one sinks about 40 units by x 639 and covers roughly
    // 540 to 640 there, so 560 still hits it at every x probed below.
    for (float y : {200.f, 560.f, 725.f, 825.f}) {
        SCOPED_TRACE(y);
        expectNear(wide.at(320, y), {255, 255, 255}, 0, "inside");
        expectNear(wide.at(639, y), {255, 255, 255}, 0, "the right edge");
        expectNear(wide.at(-150, y), {0, 0, 255}, 0, "the band");
        expectNear(wide.at(-450, y), {0, 0, 0}, 0, "beyond the band");
        expectNear(wide.at(700, y), {0, 0, 0}, 0, "right of the screen");
    }
}

TEST(PainterLayers, AFlattenedGroupFadesAsOnePicture) {
    Canvas canvas(640, 960);
    engine::Stage stage;
    rect(stage.sceneLayer(), 0, 0, 640, 960, {1, 0, 0, 1});  // what lies under the screen
    auto& screen = stage.sceneLayer().add<engine::Group>();
    rect(screen, 0, 0, 640, 960, {0, 0, 1, 1});      // its background
    rect(screen, 100, 100, 200, 200, {1, 1, 1, 1});  // a plate on it
    screen.setAlpha(0.5f);

    canvas.draw(stage);
    expectNear(canvas.at(50, 50), {127, 0, 127}, 1, "the background, drawn plainly");
    // Half blue over red gives {127, 0, 127}, and half white over that gives about {191, 127,
    // 191}. Blue 191 passes the limit of 170, while the flattened plate has only 127.
    const Rgb separate = canvas.at(200, 200);
    EXPECT_GT(separate[2], 170) << "each object on its own lets the blue through the plate";

    // Inside the picture the opaque plate replaces the blue, and the alpha of 0.5 is applied once
    // to the result: half white over red is {255, 127, 127}.
    screen.setFlattened(engine::Size{640, 960});
    canvas.draw(stage);
    expectNear(canvas.at(200, 200), {255, 127, 127}, 1, "the plate over the red alone");
    expectNear(canvas.at(50, 50), {127, 0, 127}, 1, "the background");

    // Turned and shrunk, the picture goes through geometry and keeps its middle.
    screen.setScale(0.5f, 0.5f);
    screen.setRotation(90);
    // The plate's point (200, 200) shrinks to (100, 100), turns to (-100, 100) and moves to (460,
    // 420), the point probed next.
    screen.setPosition(560, 320);
    canvas.draw(stage);
    expectNear(canvas.at(460, 420), {255, 127, 127}, 2, "the turned plate");

    // Without off-screen pictures the group is drawn straight through.
    screen.setScale(1, 1);
    screen.setRotation(0);
    screen.setPosition(0, 0);
    canvas.draw(stage, false);
    EXPECT_EQ(canvas.at(200, 200), separate);
}

// A turned, half-transparent picture blended through the scratch copy lands on the pixels the
// plain triangles cover, with colours a rounding step apart.
TEST(PainterScratch, TurnedPictureMatchesThePlainTriangles) {
    for (const int windowWidth : {640, 612, 500}) {
        SCOPED_TRACE(windowWidth);
        Canvas canvas(windowWidth, windowWidth * 3 / 2);
        engine::SdlTexture picture(art(64, 96,
                                       [](const SDL_PixelFormat* f, int x, int y) {
                                           return SDL_MapRGBA(f, Uint8(x * 4), Uint8(y * 2), 200,
                                                              Uint8(x < 8 ? 0 : 60 + y * 2));
                                       }),
                                   nullptr);  // owns the surface
        const float turn = 0.3f, c = std::cos(turn), s = std::sin(turn);
        auto corner = [&](float u, float v) {
            const float x = u * 300 - 150, y = v * 450 - 225;
            return engine::Vertex{
                {321.3f + c * x - s * y, 480.6f + s * x + c * y}, {1, 1, 1, 1}, {u, v}};
        };
        const engine::Vertex quad[6] = {corner(0, 0), corner(1, 0), corner(1, 1),
                                        corner(0, 0), corner(1, 1), corner(0, 1)};
        auto picture_of = [&](bool scratch) {
            SDL_SetRenderDrawColor(canvas.renderer(), 30, 140, 60, 255);
            SDL_RenderClear(canvas.renderer());
            {
                engine::SdlPainter painter(canvas.renderer(), canvas.resources(), canvas.box(), 0,
                                           &canvas.layers());
                painter.setBlendGeometryThroughScratch(scratch);
                painter.drawTriangles(quad, 6, &picture, engine::BlendMode::Normal);
            }
            SDL_RenderFlush(canvas.renderer());
            SDL_Surface* s = canvas.surface();
            const auto* p = static_cast<const Uint32*>(s->pixels);
            return std::vector<Uint32>(p, p + s->w * s->h);
        };
        const std::vector<Uint32> plain = picture_of(false), scratch = picture_of(true);
        const Uint32 background = SDL_MapRGB(canvas.surface()->format, 30, 140, 60);
        int far = 0, changed = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            Uint8 a[4], b[4];
            SDL_GetRGBA(plain[i], canvas.surface()->format, &a[0], &a[1], &a[2], &a[3]);
            SDL_GetRGBA(scratch[i], canvas.surface()->format, &b[0], &b[1], &b[2], &b[3]);
            if (plain[i] != background) ++changed;
            for (int k = 0; k < 3; ++k) {
                if (std::abs(a[k] - b[k]) > 2) ++far;
            }
        }
        EXPECT_GT(changed, 40000) << "the picture was drawn";
        EXPECT_EQ(far, 0) << "pixels more than a rounding step apart";
    }
}

// SDL's software renderer puts triangles on whole pixels: a picture turned too little to move
// a corner across one is left as it is, and it must then look the same, pixel for pixel.
TEST(PainterScratch, ATurnThatMovesNoCornerAcrossAPixelIsNotRedrawn) {
    engine::SdlTexture picture(art(64, 96,
                                   [](const SDL_PixelFormat* f, int x, int y) {
                                       return SDL_MapRGBA(f, Uint8(x * 4), Uint8(y * 2),
                                                          Uint8(x ^ y), Uint8(x < 8 ? 0 : 255));
                                   }),
                               nullptr);
    for (const bool scratch : {false, true}) {
        SCOPED_TRACE(scratch ? "through the scratch picture" : "plain triangles");
        Canvas canvas(640, 960);
        auto frame = [&](float turn, engine::DrawList* list) {
            const float c = std::cos(turn), s = std::sin(turn);
            auto corner = [&](float u, float v) {
                const float x = u * 300 - 100, y = v * 450;
                return engine::Vertex{
                    {321.3f + c * x - s * y, 200.6f + s * x + c * y}, {1, 1, 1, 1}, {u, v}};
            };
            const engine::Vertex quad[6] = {corner(0, 0), corner(1, 0), corner(1, 1),
                                            corner(0, 0), corner(1, 1), corner(0, 1)};
            SDL_SetRenderDrawColor(canvas.renderer(), 30, 140, 60, 255);
            SDL_RenderClear(canvas.renderer());
            {
                engine::SdlPainter painter(canvas.renderer(), canvas.resources(), canvas.box(), 0,
                                           &canvas.layers());
                painter.setBlendGeometryThroughScratch(scratch);
                painter.record(list);
                painter.drawTriangles(quad, 6, &picture, engine::BlendMode::Normal);
            }
            SDL_RenderFlush(canvas.renderer());
            const auto* p = static_cast<const Uint32*>(canvas.surface()->pixels);
            return std::vector<Uint32>(p, p + 640 * 960);
        };
        engine::DrawList before, now;
        std::vector<Uint32> shown = frame(0.1f, nullptr);
        frame(0.1f, &before);
        int kept = 0, redrawn = 0;
        for (int k = 1; k <= 60; ++k) {
            const float turn = 0.1f + static_cast<float>(k) * 0.0003f;
            now.clear();
            frame(turn, &now);
            const std::vector<Uint32> pixels = frame(turn, nullptr);
            engine::DirtyRects dirty;
            dirty.reset(640, 960);
            engine::diffDrawLists(before, now, dirty);
            if (dirty.empty()) {
                ++kept;
                EXPECT_TRUE(pixels == shown) << "left as it was at turn " << turn;
            } else {
                ++redrawn;
                shown = pixels;
            }
            std::swap(before, now);
        }
        EXPECT_GT(kept, 5) << "turns that move no corner are left as they were";
        EXPECT_GT(redrawn, 5) << "turns that move one are drawn";
    }
}

// A picture moved by a few whole pixels is drawn again only where it differs from itself
// moved as much; what the screen shows must still be the picture at its new place, pixel
// for pixel, wherever it moves, blended or opaque, clipped or not.
TEST(PainterShiftedCopy, RedrawingOnlyWhereThePictureDiffersShowsTheSamePixels) {
    // Flat ink with a soft edge, a stripe, a gradient and clear holes: most pixels equal their
    // neighbours, some do not.
    engine::SdlTexture picture(art(120, 90,
                                   [](const SDL_PixelFormat* f, int x, int y) {
                                       Uint8 a = 255, r = 250, g = 250, b = 250;
                                       if (x < 6 || y < 6 || x >= 114 || y >= 84)
                                           a = Uint8(40 * std::min({x, y, 119 - x, 89 - y}) + 20);
                                       if (x >= 70 && x < 90 && y >= 20 && y < 40) a = 0;
                                       if (x >= 40 && x < 44) r = 30, g = 60;
                                       if (y >= 60) b = Uint8(y * 2);
                                       return SDL_MapRGBA(f, r, g, b, a);
                                   }),
                               nullptr);
    struct Move {
        const char* what;
        float dx, dy;
        bool opaque;
        bool clipped;
        bool spares;  // most of the picture is left as it was
    };
    const Move moves[] = {{"one pixel left", -1, 0, false, false, true},
                          {"one pixel down", 0, 1, false, false, true},
                          {"across", 3, -2, false, false, false},
                          {"the most", 8, 8, false, false, false},
                          {"past the shift followed", 9, 0, false, false, false},
                          {"by less than a pixel", 0.35f, 0.2f, false, false, false},
                          {"opaque", 2, 1, true, false, false},
                          {"clipped", -2, 1, false, true, false}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        picture.setOpaque(m.opaque);
        Canvas canvas(640, 960);
        // Noted in `list`, or drawn whole when null.
        const auto frame = [&](float x, float y, engine::DrawList* list) {
            engine::SdlPainter painter(canvas.renderer(), canvas.resources(), canvas.box(), 0,
                                       &canvas.layers());
            painter.record(list);
            painter.fillRect(engine::Matrix::translate(0, 0), 640, 960,
                             engine::Color::rgb255(30, 140, 60), engine::BlendMode::Normal);
            if (m.clipped) painter.pushClip({150, 130, 230, 200});
            painter.drawTexture(picture, {0, 0, 120, 90}, engine::Matrix::translate(x, y), 120, 90,
                                engine::Color::white(), engine::BlendMode::Normal);
            if (m.clipped) painter.popClip();
        };
        engine::DrawList before, now;
        float x = 140.0f, y = 120.0f;
        frame(x, y, &before);
        frame(x, y, nullptr);
        long long drawn = 0, whole = 0;
        for (int k = 0; k < 6; ++k) {
            x += m.dx, y += m.dy;
            now.clear();
            frame(x, y, &now);
            // On what the screen showed: only the changed boxes drawn again.
            const engine::DirtyRects dirty = canvas.redrawChanged(before, now);
            const std::vector<Uint32> redrawn = canvas.pixels();
            frame(x, y, nullptr);
            EXPECT_TRUE(redrawn == canvas.pixels()) << "after move " << k;
            drawn += dirty.area();
            whole += now.ops.back().bounds.unite(before.ops.back().bounds).area();
            // The next frame starts from the whole picture at this place.
            std::swap(before, now);
        }
        if (m.spares) {
            EXPECT_LT(drawn * 2, whole) << "the flat ink is left alone";
        }
    }
}

// A picture clipped away lands nowhere and is not noted; its ink boxes must not pass to the
// next draw, whose own pixels would then be left out of the changed boxes.
TEST(PainterDiff, ADrawThatLandsNowhereLendsItsInkToNoLaterDraw) {
    // Ink in the top-left corner only: the picture's ink boxes are known.
    engine::SdlTexture picture(art(64, 64,
                                   [](const SDL_PixelFormat* f, int x, int y) {
                                       return SDL_MapRGBA(f, 250, 250, 250,
                                                          x < 16 && y < 16 ? 255 : 0);
                                   }),
                               nullptr);
    Canvas canvas(640, 960);
    const auto frame = [&](float x, engine::DrawList* list) {
        engine::SdlPainter painter(canvas.renderer(), canvas.resources(), canvas.box(), 0,
                                   &canvas.layers());
        painter.record(list);
        painter.fillRect(engine::Matrix::translate(0, 0), 640, 960,
                         engine::Color::rgb255(30, 140, 60), engine::BlendMode::Normal);
        painter.pushClip({0, 0, 100, 100});
        painter.drawTexture(picture, {0, 0, 64, 64}, engine::Matrix::translate(300, 300), 64, 64,
                            engine::Color::white(), engine::BlendMode::Normal);
        painter.popClip();
        // Tinted triangles of the same picture, as particles draw.
        const engine::Color tint{1, 1, 1, 0.8f};
        const engine::Vertex quad[6] = {
            {{x, 500}, tint, {0, 0}}, {{x + 64, 500}, tint, {1, 0}}, {{x + 64, 564}, tint, {1, 1}},
            {{x, 500}, tint, {0, 0}}, {{x + 64, 564}, tint, {1, 1}}, {{x, 564}, tint, {0, 1}}};
        painter.drawTriangles(quad, 6, &picture, engine::BlendMode::Normal);
    };
    engine::DrawList before, now;
    frame(500, &before);
    frame(500, nullptr);
    frame(530, &now);
    canvas.redrawChanged(before, now);
    const std::vector<Uint32> redrawn = canvas.pixels();
    frame(530, nullptr);
    EXPECT_TRUE(redrawn == canvas.pixels()) << "the moved triangles are drawn again";
}

// A picture passing behind one that stays where it is and is opaque there (a cloud behind a
// sign) changes nothing the sign hides: that part is left out of the changed boxes, and the
// screen still shows, pixel for pixel, what a whole draw shows.
TEST(PainterDiff, WhatAnUnchangedOpaquePictureHidesIsNotDrawnAgain) {
    // A sign with a soft rim: opaque only inside it.
    engine::SdlTexture sign(art(100, 60,
                                [](const SDL_PixelFormat* f, int x, int y) {
                                    const int rim = std::min({x, y, 99 - x, 59 - y});
                                    return SDL_MapRGBA(f, 150, 90, 40,
                                                       Uint8(rim >= 4 ? 255 : 60 * rim));
                                }),
                            nullptr);
    // A cloud whose every column differs from the next.
    engine::SdlTexture cloud(art(80, 40,
                                 [](const SDL_PixelFormat* f, int x, int y) {
                                     return SDL_MapRGBA(f, Uint8(200 + x % 7 * 8), Uint8(230 - y),
                                                        250, Uint8(x < 3 || x > 76 ? 90 : 255));
                                 }),
                             nullptr);
    struct Case {
        const char* what;
        float signStep;  // the sign's move a frame
        float signAlpha;
        bool veil;  // a clear veil drawn over the sign, the same every frame
        bool hides;
    };
    const Case cases[] = {{"behind the sign", 0, 1, false, true},
                          {"under a veil that stays", 0, 1, true, true},
                          {"the sign moving too", 1, 1, false, false},
                          {"a sign that lets it show through", 0, 0.7f, false, false}};
    const engine::PixelRect inside{154, 104, 246, 156};  // the sign's opaque part
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(640, 960);
        const auto frame = [&](float cloudX, float signX, engine::DrawList* list) {
            engine::SdlPainter painter(canvas.renderer(), canvas.resources(), canvas.box(), 0,
                                       &canvas.layers());
            painter.record(list);
            painter.fillRect(engine::Matrix::translate(0, 0), 640, 960,
                             engine::Color::rgb255(30, 140, 200), engine::BlendMode::Normal);
            painter.drawTexture(cloud, {0, 0, 80, 40}, engine::Matrix::translate(cloudX, 110), 80,
                                40, engine::Color::white(), engine::BlendMode::Normal);
            painter.drawTexture(sign, {0, 0, 100, 60}, engine::Matrix::translate(signX, 100), 100,
                                60, engine::Color{1, 1, 1, c.signAlpha}, engine::BlendMode::Normal);
            if (c.veil) {
                painter.fillRect(engine::Matrix::translate(140, 90), 120, 80,
                                 engine::Color{1, 1, 1, 0.3f}, engine::BlendMode::Normal);
            }
        };
        engine::DrawList before, now;
        float cloudX = 250, signX = 150;
        frame(cloudX, signX, &before);
        frame(cloudX, signX, nullptr);
        bool drewInside = false;
        // Across the sign from its right edge out past its left one.
        for (int k = 0; k < 12; ++k) {
            cloudX -= 15, signX += c.signStep;
            now.clear();
            frame(cloudX, signX, &now);
            const engine::DirtyRects dirty = canvas.redrawChanged(before, now);
            const std::vector<Uint32> redrawn = canvas.pixels();
            frame(cloudX, signX, nullptr);
            EXPECT_TRUE(redrawn == canvas.pixels()) << "after move " << k;
            for (const engine::PixelRect& r : dirty.rects()) drewInside |= r.intersects(inside);
            std::swap(before, now);
        }
        EXPECT_EQ(drewInside, !c.hides);
    }
}

// A blended picture clear between its blobs (a strip of clouds) is drawn again only where its
// ink meets a box: a box between the blobs draws the backdrop alone, and every box shows the
// pixels the whole frame shows.
TEST(PainterReplay, ABlendedCopyIsDrawnOnlyWhereItsInkMeetsTheBox) {
    engine::SdlTexture strip(art(240, 60,
                                 [](const SDL_PixelFormat* f, int x, int y) {
                                     const bool blob = x < 50 || x >= 190;
                                     return SDL_MapRGBA(f, Uint8(200 + x % 5 * 10), Uint8(180 + y),
                                                        240, Uint8(blob ? 120 + y : 0));
                                 }),
                             nullptr);
    Canvas canvas(640, 960);
    engine::DrawList list;
    const auto frame = [&](engine::DrawList* into) {
        engine::SdlPainter painter(canvas.renderer(), canvas.resources(), canvas.box(), 0,
                                   &canvas.layers());
        painter.record(into);
        painter.fillRect(engine::Matrix::translate(0, 0), 640, 960,
                         engine::Color::rgb255(30, 140, 200), engine::BlendMode::Normal);
        painter.drawTexture(strip, {0, 0, 240, 60}, engine::Matrix::translate(100, 200), 240, 60,
                            engine::Color::white(), engine::BlendMode::Normal);
    };
    frame(&list);
    frame(nullptr);
    const std::vector<Uint32> whole = canvas.pixels();
    struct Box {
        const char* what;
        engine::PixelRect area;
        int drawCalls;
    };
    const Box boxes[] = {{"between the blobs", {170, 190, 270, 270}, 1},
                         {"over a blob's edge", {130, 190, 170, 270}, 2},
                         {"across both", {120, 230, 320, 240}, 2}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        // Spoiled first, so only what the replay draws comes back.
        SDL_SetRenderDrawColor(canvas.renderer(), 255, 0, 255, 255);
        SDL_RenderClear(canvas.renderer());
        int calls = 0;
        {
            engine::SdlPainter painter(canvas.renderer(), canvas.resources(), canvas.box(), 0,
                                       &canvas.layers());
            painter.replay(list, b.area);
            calls = painter.drawCalls();
        }
        const std::vector<Uint32> drawn = canvas.pixels();
        for (int y = b.area.y0; y < b.area.y1; ++y) {
            for (int x = b.area.x0; x < b.area.x1; ++x) {
                ASSERT_EQ(drawn[y * 640 + x], whole[y * 640 + x]) << x << "," << y;
            }
        }
        EXPECT_EQ(calls, b.drawCalls);
    }
}
}  // namespace
