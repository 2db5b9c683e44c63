#pragma once

#include <SDL.h>

namespace enginetest {

// A w x h ARGB8888 picture whose pixel (x, y) is colour(format, x, y); the caller owns it.
template <class Colour>
SDL_Surface* art(int w, int h, Colour colour) {
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(made->pixels) + y * made->pitch);
        for (int x = 0; x < w; ++x) row[x] = colour(made->format, x, y);
    }
    return made;
}

}  // namespace enginetest
