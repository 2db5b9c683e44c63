// A window on SDL's software renderer (the dummy video driver's), where the frame is composed
// at 1:1 and only its changed pixels are scaled into the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/sdl/sdl_resources.h"
#include "engine/sdl/sdl_video.h"
#include "support/art.h"

namespace {

// The picture as a texture that owns it.
template <class Colour>
std::unique_ptr<engine::SdlTexture> picture(int w, int h, Colour colour) {
    return std::make_unique<engine::SdlTexture>(enginetest::art(w, h, colour), nullptr);
}

std::vector<Uint32> shown(engine::SdlVideo& video) {
    SDL_Surface* s = SDL_GetWindowSurface(video.window());
    std::vector<Uint32> pixels;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        pixels.insert(pixels.end(), row, row + s->w);
    }
    return pixels;
}

TEST(WindowPresent, EachFrameShowsInTheWindowAsAWholeDrawShowsIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page draws with WebGL";
#endif
    engine::VideoSettings settings;
    settings.resourcesDir = std::string(1, '.');  // GCC 12 warns wrongly of a literal assigned
    settings.unseenWindow = true;
    engine::SdlVideo video(settings);
    ASSERT_TRUE(video.open());
    const std::string renderer = video.rendererName();
    if (renderer != "software" || video.letterbox().scale == 1.0f) {
        GTEST_SKIP() << "not composed at 1:1 (" << renderer << ")";
    }
    engine::Stage stage;
    engine::Group& scene = stage.sceneLayer();
    // A backdrop whose every pixel differs from its neighbours, so a window pixel scaled from
    // stale neighbours shows.
    scene.add<engine::Snapshot>(picture(640, 960,
                                        [](const SDL_PixelFormat* f, int x, int y) {
                                            return SDL_MapRGB(f, Uint8(x * 7 + y), Uint8(y * 5),
                                                              Uint8(x ^ y));
                                        }),
                                640, 960);
    // A cloud of flat ink with a soft edge, moved by a pixel or two a frame.
    auto& cloud = scene.add<engine::Snapshot>(
        picture(120, 90,
                [](const SDL_PixelFormat* f, int x, int y) {
                    const int edge = std::min({x, y, 119 - x, 89 - y});
                    return SDL_MapRGBA(f, 250, 250, 250, Uint8(edge < 6 ? 40 * edge + 20 : 255));
                }),
        120, 90);
    cloud.setPosition(100, 200);
    auto& plate = scene.add<engine::Rect>(80, 40);
    plate.setAnchor(0, 0);
    plate.setPosition(400, 600);
    plate.setFillColor({0.2f, 0.4f, 0.9f, 1});
    auto& veil = scene.add<engine::Rect>(200, 100);
    veil.setAnchor(0, 0);
    veil.setPosition(300, 100);
    veil.setFillColor({1, 0, 0, 0.5f});

    double now = 0;
    video.draw(stage, now, true);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        now += 1000.0 / 60;
        cloud.setPosition(100 + k + 1, 200 + (k % 3 == 0 ? 1 : 0) * k);
        plate.setPosition(400 - 13 * k, 600 + 3 * k);  // off the spot it was on
        veil.setAlpha(1 - k / 8.0f);
        if (k == 5) plate.setVisible(false);
        video.draw(stage, now, false);
        const std::vector<Uint32> partly = shown(video);
        video.draw(stage, now, true);
        EXPECT_TRUE(partly == shown(video));
    }
}

}  // namespace
