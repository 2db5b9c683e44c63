/*
 * Packs small pictures into one square page in memory and mirrors it in a renderer's texture.
 * add() lays pictures left to right on shelves stacked downwards and queues the area it filled;
 * native() uploads the queue, or the filled shelves in one go when it has to make the texture. The
 * page outlives the texture, so another renderer can be given a new one.
 */
#include "engine/sdl/sdl_atlas.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace engine {

AtlasPage::AtlasPage()
    : pixels_(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888)) {}

AtlasPage::~AtlasPage() {
    if (native_) SDL_DestroyTexture(native_);
    if (pixels_) SDL_FreeSurface(pixels_);
}

bool AtlasPage::add(SDL_Surface* picture, int& x, int& y) {
    if (!pixels_ || picture->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const int w = picture->w + 2, h = picture->h + 2;
    if (w > kSide || h > kSide) return false;
    // Pictures of 100 by 50 take 102 by 52 with the rim: ten fill 1020 of the 1024 pixels, and the
    // eleventh opens a shelf at y = 52.
    if (shelfX_ + w > kSide) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSide) return false;
    const int left = shelfX_, top = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);

    SDL_LockSurface(picture);
    const auto* in = static_cast<const Uint32*>(picture->pixels);
    const int inPitch = picture->pitch / 4;
    auto* out = static_cast<Uint32*>(pixels_->pixels);
    const int outPitch = pixels_->pitch / 4;
    for (int row = 0; row < h; ++row) {
        // Clamping makes the rim rows: a picture 3 high fills five rows from source rows 0, 0, 1,
        // 2, 2.
        const int sy = std::clamp(row - 1, 0, picture->h - 1);
        Uint32* dst = out + (top + row) * outPitch + left;
        const Uint32* src = in + sy * inPitch;
        dst[0] = src[0];
        std::copy(src, src + picture->w, dst + 1);
        dst[w - 1] = src[picture->w - 1];
    }
    SDL_UnlockSurface(picture);
    pending_.push_back({left, top, w, h});
    x = left + 1;
    y = top + 1;
    return true;
}

SDL_Texture* AtlasPage::native(SDL_Renderer* renderer) {
    if (native_ && owner_ != renderer) {
        SDL_DestroyTexture(native_);
        native_ = nullptr;
    }
    if (!native_) {
        native_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    kSide, kSide);
        owner_ = renderer;
        // The cached drawing state described the old texture.
        state = {};
        if (!native_) {
            logLine(std::string("atlas upload failed: ") + SDL_GetError());
            return nullptr;
        }
        // Only the filled shelves: the rest of a fresh page is never sampled.
        const SDL_Rect used{0, 0, kSide, std::min(kSide, shelfY_ + shelfHeight_)};
        if (used.h > 0) SDL_UpdateTexture(native_, &used, pixels_->pixels, pixels_->pitch);
        pending_.clear();
    }
    for (const Area& a : pending_) {
        const SDL_Rect r{a.x, a.y, a.w, a.h};
        const auto* start =
            static_cast<const Uint8*>(pixels_->pixels) + a.y * pixels_->pitch + a.x * 4;
        SDL_UpdateTexture(native_, &r, start, pixels_->pitch);
    }
    pending_.clear();
    return native_;
}

}  // namespace engine
