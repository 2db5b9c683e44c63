// The blending the painter does itself, against SDL's software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/sdl/sdl_blend.h"

namespace {

TEST(OwnBlending, MatchesTheSoftwareRendererOnEveryAlpha) {
#ifdef __EMSCRIPTEN__
    // The page draws with WebGL; its SDL, built without MMX, blends in software with other
    // rounding, and the check leaves every box to it.
    GTEST_SKIP() << "the page draws with WebGL";
#endif
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(engine::argb::sameAsRenderer(renderer));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The short runs go pixel by pixel, the long ones four at a time: both alike, at any start.
TEST(OwnBlending, RunsOfAnyLengthBlendAlike) {
    std::uint32_t src[11], a[11], b[11];
    for (int i = 0; i < 11; ++i) {
        const std::uint32_t alpha = i == 3 ? 0 : i == 6 ? 255 : static_cast<std::uint32_t>(i * 23);
        src[i] = alpha << 24 | (static_cast<std::uint32_t>(0x123456 * (i + 1)) & 0xffffffu);
        a[i] = b[i] = 0x80000000u | (static_cast<std::uint32_t>(0x654321 * (i + 7)) & 0xffffffu);
    }
    std::uint32_t c[11], d[11];
    std::copy(a, a + 11, c);
    std::copy(a, a + 11, d);
    engine::argb::over(a, src, 11);
    for (int i = 0; i < 11; ++i) engine::argb::over(b + i, src + i, 1);
    engine::argb::overTinted(c, src, 11, 250, 3, 128, 200);
    for (int i = 0; i < 11; ++i) engine::argb::overTinted(d + i, src + i, 1, 250, 3, 128, 200);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(a[i], b[i]) << i;
        EXPECT_EQ(c[i], d[i]) << i;
    }
}

}  // namespace
