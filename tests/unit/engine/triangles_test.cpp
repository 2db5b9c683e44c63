// The painter's own copy of textured triangles against SDL's software renderer drawing the
// same triangles: the pixels must be the very same, or a window's picture would change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/sdl/sdl_triangles.h"

namespace {

constexpr int kW = 300, kH = 260;       // target
constexpr int kTexW = 120, kTexH = 90;  // texture
constexpr std::uint32_t kUntouched = 0x12345678;

// Both sides start from a target filled with kUntouched and read the same texels, so the buffers
// from bySdl and byCopy can be compared pixel by pixel.
class TrianglesLikeSdl : public ::testing::Test {
protected:
    TrianglesLikeSdl() {
        texels_ = SDL_CreateRGBSurfaceWithFormat(0, kTexW, kTexH, 32, SDL_PIXELFORMAT_ARGB8888);
        // The fixed seed makes a failure repeatable. Random texels make neighbours differ, so
        // reading one texel too far shows up as a wrong pixel.
        std::mt19937 rng(7);
        auto* p = static_cast<std::uint32_t*>(texels_->pixels);
        for (int i = 0; i < kTexW * kTexH; ++i) p[i] = rng();
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        texture_ = SDL_CreateTextureFromSurface(renderer_, texels_);
        // The texels have random alpha; without this mode SDL would mix them with the background
        // instead of copying them.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    ~TrianglesLikeSdl() override {
        // The texture goes before its renderer, and the renderer before the surface it draws into.
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        SDL_FreeSurface(texels_);
    }

    // SDL's pixels for the triangles (3 vertices each) within clip.
    std::vector<std::uint32_t> bySdl(const std::vector<SDL_Vertex>& v, const SDL_Rect& clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_FillRect(target_, nullptr, kUntouched);
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_RenderGeometry(renderer_, texture_, v.data(), static_cast<int>(v.size()), nullptr, 0);
        // SDL may queue draw calls, so they have to be carried out before the surface's pixels are
        // read directly.
        SDL_RenderFlush(renderer_);
        const auto* p = static_cast<const std::uint32_t*>(target_->pixels);
        return {p, p + kW * kH};
    }

    // Ours; false when a triangle is one it leaves to SDL.
    bool byCopy(const std::vector<SDL_Vertex>& v, const SDL_Rect& clip,
                std::vector<std::uint32_t>& out) {
        // When a later triangle is refused, out keeps what the earlier ones drew, so it is of use
        // only after a true result.
        out.assign(kW * kH, kUntouched);
        const engine::TexelSource source{static_cast<const std::uint32_t*>(texels_->pixels),
                                         texels_->pitch / 4,
                                         0,
                                         0,
                                         kTexW,
                                         kTexH};
        const engine::PixelArea area{out.data(), kW, 0, 0};
        // SDL's width and height become right and bottom edges. A random clip can reach past the
        // target, for example x 250 with width 200 ends at 450, and the intersection cuts that to
        // 300 so no pixel outside out is written.
        const engine::PixelRect within =
            engine::PixelRect{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}.intersect(
                {0, 0, kW, kH});
        for (std::size_t i = 0; i < v.size(); i += 3) {
            engine::SnappedCorner c[3];
            for (int k = 0; k < 3; ++k) {
                const SDL_Vertex& p = v[i + k];
                // The casts drop the fraction toward zero: x -12.7 becomes -12, and u 0.51 gives
                // 61.2 and so texel 61. The pixels can agree only if this matches how SDL snaps
                // its corners.
                c[k] = {static_cast<int>(p.position.x), static_cast<int>(p.position.y),
                        static_cast<int>(p.tex_coord.x * kTexW),
                        static_cast<int>(p.tex_coord.y * kTexH)};
            }
            if (!engine::copyTriangle(c, source, area, within)) return false;
        }
        return true;
    }

    SDL_Surface* texels_ = nullptr;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

SDL_Vertex vertex(float x, float y, float u, float v) {
    // White, so that SDL's colour modulation leaves the texels as they are; the copy takes no
    // colour.
    return {{x, y}, {255, 255, 255, 255}, {u, v}};
}

// Turned, scaled and mirrored quads as the painter makes them (two triangles sharing a
// diagonal), and lone triangles of any shape and winding, cut by clips of every kind.
TEST_F(TrianglesLikeSdl, CopiesTheSamePixelsAsTheSoftwareRenderer) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    int compared = 0, drawn = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::vector<SDL_Vertex> v;
        if (round % 2 == 0) {
            // Between -3.5 and 3.5 radians, a little more than half a turn each way, so every
            // angle can occur.
            const float turn = (unit(rng) - 0.5f) * 7;
            const float c = std::cos(turn), s = std::sin(turn);
            const float w = 20 + unit(rng) * 260, h = 20 + unit(rng) * 220;
            const float cx = unit(rng) * kW, cy = unit(rng) * kH;
            const float mirror = round % 4 == 0 ? -1.f : 1.f;
            // A part of the texture, as an atlas page's picture.
            const float u0 = unit(rng) * 0.4f, v0 = unit(rng) * 0.4f;
            // The far edge starts at 0.6 and the near one stays below 0.4, so the part is at least
            // a fifth of the texture wide, 24 texels.
            const float u1 = 0.6f + unit(rng) * 0.4f, v1 = 0.6f + unit(rng) * 0.4f;
            // a and b are 0 or 1 and choose the corner. It is placed around the centre, mirrored,
            // turned, then moved to cx, cy: with w 100 and h 40, corner(1, 0) starts at 50, -20
            // when not mirrored.
            auto corner = [&](float a, float b) {
                const float x = (a - 0.5f) * w * mirror, y = (b - 0.5f) * h;
                return vertex(cx + c * x - s * y, cy + s * x + c * y, u0 + a * (u1 - u0),
                              v0 + b * (v1 - v0));
            };
            v = {corner(0, 0), corner(1, 0), corner(1, 1),
                 corner(0, 0), corner(1, 1), corner(0, 1)};
        } else {
            for (int k = 0; k < 3; ++k) {
                v.push_back(vertex(unit(rng) * (kW + 60) - 30, unit(rng) * (kH + 60) - 30,
                                   unit(rng), unit(rng)));
            }
        }
        SDL_Rect clip{0, 0, kW, kH};
        // Every third round is clipped, which falls on quads and lone triangles in turn. Such a
        // clip may be empty or miss the drawing, so a round can be compared without any pixel
        // drawn.
        if (round % 3 == 1) {
            clip = {static_cast<int>(unit(rng) * kW), static_cast<int>(unit(rng) * kH),
                    static_cast<int>(unit(rng) * kW), static_cast<int>(unit(rng) * kH)};
        }
        std::vector<std::uint32_t> ours;
        if (!byCopy(v, clip, ours)) continue;
        const std::vector<std::uint32_t> theirs = bySdl(v, clip);
        ++compared;
        int differ = 0, touched = 0;
        for (int i = 0; i < kW * kH; ++i) {
            differ += ours[i] != theirs[i];
            touched += theirs[i] != kUntouched;
        }
        drawn += touched > 0;
        ASSERT_EQ(differ, 0) << "pixels unlike SDL's (of " << touched << " drawn)";
    }
    // Guards against passing by default: if byCopy refused most rounds, or the clips hid most
    // drawings, the equality above would prove little.
    EXPECT_GT(compared, 350) << "most triangles are copied, not left to SDL";
    EXPECT_GT(drawn, 250);
}

TEST_F(TrianglesLikeSdl, LeavesToSdlWhatReadsOutsideTheTexels) {
    const engine::TexelSource source{
        static_cast<const std::uint32_t*>(texels_->pixels), texels_->pitch / 4, 10, 10, 50, 40};
    // The source starts at texel 10, 10 and is 50 by 40, so corners at 60 and 50 lie exactly on
    // its far edges and are still accepted.
    const engine::SnappedCorner inside[3] = {{0, 0, 10, 10}, {40, 0, 60, 10}, {0, 30, 10, 50}};
    const engine::SnappedCorner past[3] = {{0, 0, 9, 10}, {40, 0, 60, 10}, {0, 30, 10, 50}};
    const engine::SnappedCorner far[3] = {{0, 0, 10, 10}, {9000, 0, 60, 10}, {0, 30, 10, 50}};
    EXPECT_TRUE(engine::copiesTriangle(inside, source));
    EXPECT_FALSE(engine::copiesTriangle(past, source)) << "a texel left of the picture";
    EXPECT_FALSE(engine::copiesTriangle(far, source)) << "beyond what the arithmetic holds";
}

}  // namespace
