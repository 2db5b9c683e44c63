// The SDL painter on the software renderer, drawing into a surface the test reads back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/display/letterbox.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_resources.h"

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

engine::Rect& rect(engine::Group& g, float x, float y, float w, float h, engine::Color c) {
    auto& r = g.add<engine::Rect>(w, h);
    r.setAnchor(0, 0);
    r.setPosition(x, y);
    r.setFillColor(c);
    return r;
}

void expectNear(const Rgb& got, const Rgb& want, int tolerance, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
}

TEST(PainterClip, OnlyTheBandsShowOutsideTheLogicalScreenInAWideWindow) {
    // 16:9 at 960 px high: 533 logical units of window on each side of the screen, more
    // than the 300 the side bands cover.
    Canvas wide(1707, 960);
    engine::Stage stage;
    const engine::Color cloud{1, 1, 1, 1}, band{0, 0, 1, 1};
    rect(stage.sceneLayer(), -520, 100, 1680, 200, cloud);
    // A turned one goes through the geometry path.
    rect(stage.sceneLayer(), -520, 500, 1680, 100, cloud).setRotation(2);
    rect(stage.effects(), -520, 700, 1680, 50, cloud);
    rect(stage.overlay(), -520, 800, 1680, 50, cloud);
    rect(stage.global(), -300, -200, 300, 1200, band);
    wide.draw(stage);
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
    const Rgb separate = canvas.at(200, 200);
    EXPECT_GT(separate[2], 170) << "each object on its own lets the blue through the plate";

    screen.setFlattened(engine::Size{640, 960});
    canvas.draw(stage);
    expectNear(canvas.at(200, 200), {255, 127, 127}, 1, "the plate over the red alone");
    expectNear(canvas.at(50, 50), {127, 0, 127}, 1, "the background");

    // Turned and shrunk, the picture goes through geometry and keeps its middle.
    screen.setScale(0.5f, 0.5f);
    screen.setRotation(90);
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

}  // namespace
