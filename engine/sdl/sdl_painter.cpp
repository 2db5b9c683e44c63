#include "engine/sdl/sdl_painter.h"

#include <SDL.h>

#include "engine/display/group.h"
#include "engine/sdl/sdl_resources.h"

namespace engine {

namespace {

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(const Color& c) {
    return {Color::byte(c.r), Color::byte(c.g), Color::byte(c.b), Color::byte(c.a)};
}

Uint32 packed(const SDL_Color& c) {
    return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
}

// Sets colour, alpha and blend only when they differ from what the texture has.
void prepare(NativeState& state, SDL_Texture* native, const SDL_Color& c, BlendMode blend) {
    const Uint32 want = packed(c);
    if (state.modStale) {
        SDL_SetTextureColorMod(native, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(native, c.a);
        state.modColor = want;
        state.modStale = false;
    } else if (state.modColor != want) {
        if ((state.modColor | 0xff) != (want | 0xff)) SDL_SetTextureColorMod(native, c.r, c.g, c.b);
        if ((state.modColor & 0xff) != c.a) SDL_SetTextureAlphaMod(native, c.a);
        state.modColor = want;
    }
    const int mode = static_cast<int>(sdlBlend(blend));
    if (state.blendMode != mode) {
        SDL_SetTextureBlendMode(native, sdlBlend(blend));
        state.blendMode = mode;
    }
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, Resources& resources, const Letterbox& box,
                       double nowMs)
    : renderer_(renderer), resources_(resources), box_(box), nowMs_(nowMs) {
    visible_ = box.visibleBounds();
}

void SdlPainter::use(SDL_Texture* native) {
    // A batch ends where the texture changes: Mesa re-sends a batch's whole vertex array
    // for each of its draws, so long batches only pay when one texture runs through them.
    if (native != current_ && started_) SDL_RenderFlush(renderer_);
    current_ = native;
    started_ = true;
}

void SdlPainter::drawTree(Group& root) {
    DrawState state;
    state.world = root.localMatrix();
    state.alpha = root.alpha();
    state.tint = root.tint();
    if (root.visible() && root.alpha() > 0) root.drawSelf(*this, state);
}

void SdlPainter::drawTexture(const Texture& texture, const TextureRegion& region,
                             const Matrix& world, float w, float h, Color color, BlendMode blend) {
    const auto& t = static_cast<const SdlTexture&>(texture);
    if (color.a <= 0) return;
    const SdlTexture::Bound bound = t.bind(renderer_);
    SDL_Texture* native = bound.native;
    if (!native) return;
    if (world.axisAligned() && world.a != 0 && world.d != 0) {
        const SDL_Color c = sdlColor(color);
        use(native);
        prepare(*bound.state, native, c, blend);
        const Point p0 = toWindow(world.apply({0, 0}));
        const Point p1 = toWindow(world.apply({w, h}));
        const SDL_Rect src{bound.x + static_cast<int>(region.x), bound.y + static_cast<int>(region.y),
                           static_cast<int>(region.width), static_cast<int>(region.height)};
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x),
                      std::abs(p1.y - p0.y)};
        ++drawCalls_;
        if (world.a > 0 && world.d > 0) {
            SDL_RenderCopyF(renderer_, native, &src, &dst);
        } else {
            const int flip = (world.a < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                             (world.d < 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, native, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    const float u0 = region.x / t.width(), v0 = region.y / t.height();
    const float u1 = (region.x + region.width) / t.width();
    const float v1 = (region.y + region.height) / t.height();
    const Vertex tl{world.apply({0, 0}), color, {u0, v0}};
    const Vertex tr{world.apply({w, 0}), color, {u1, v0}};
    const Vertex bl{world.apply({0, h}), color, {u0, v1}};
    const Vertex br{world.apply({w, h}), color, {u1, v1}};
    const Vertex quad[6] = {tl, tr, br, tl, br, bl};
    drawTriangles(quad, 6, &texture, blend);
}

void SdlPainter::fillRect(const Matrix& world, float w, float h, Color color, BlendMode blend) {
    if (color.a <= 0) return;
    if (world.axisAligned()) {
        const SDL_Color c = sdlColor(color);
        const Point p0 = toWindow(world.apply({0, 0}));
        const Point p1 = toWindow(world.apply({w, h}));
        const SDL_FRect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x),
                          std::abs(p1.y - p0.y)};
        use(nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 && blend == BlendMode::Normal
                                                  ? SDL_BLENDMODE_NONE
                                                  : sdlBlend(blend));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &r);
        ++drawCalls_;
        return;
    }
    const Vertex tl{world.apply({0, 0}), color, {}};
    const Vertex tr{world.apply({w, 0}), color, {}};
    const Vertex bl{world.apply({0, h}), color, {}};
    const Vertex br{world.apply({w, h}), color, {}};
    const Vertex quad[6] = {tl, tr, br, tl, br, bl};
    drawTriangles(quad, 6, nullptr, blend);
}

void SdlPainter::drawTriangles(const Vertex* vertices, int count, const Texture* texture,
                               BlendMode blend) {
    if (count < 3) return;
    SDL_Texture* native = nullptr;
    NativeState* nativeState = nullptr;
    // uv of the picture to uv of the native texture (an atlas page holds many pictures).
    float su = 1, sv = 1, ou = 0, ov = 0;
    if (texture) {
        const auto& t = static_cast<const SdlTexture&>(*texture);
        const SdlTexture::Bound bound = t.bind(renderer_);
        native = bound.native;
        if (!native) return;
        use(native);
        prepare(*bound.state, native, {255, 255, 255, 255}, blend);  // colours ride on the vertices
        nativeState = bound.state;
        if (bound.width != t.width() || bound.height != t.height()) {
            su = static_cast<float>(t.width()) / bound.width;
            sv = static_cast<float>(t.height()) / bound.height;
            ou = static_cast<float>(bound.x) / bound.width;
            ov = static_cast<float>(bound.y) / bound.height;
        }
    } else {
        use(nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    }
    std::vector<SDL_Vertex> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Point p = toWindow(vertices[i].position);
        v[i].position = {p.x, p.y};
        v[i].color = sdlColor(vertices[i].color);
        v[i].tex_coord = {ou + vertices[i].uv.x * su, ov + vertices[i].uv.y * sv};
    }
    SDL_RenderGeometry(renderer_, native, v.data(), count, nullptr, 0);
    // The software renderer tints the texture itself with the vertex colours and leaves it
    // so: the next draw of the texture (an atlas page others share) must set its own.
    if (nativeState) nativeState->modStale = true;
    ++drawCalls_;
}

}  // namespace engine
