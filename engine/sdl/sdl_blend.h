#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace engine {

// The arithmetic of SDL 2's software blitters for 32-bit ARGB pixels, so a part of the
// frame can be put together in memory with the very pixels SDL would put there. Whether the
// SDL in use blends alike is checked once (SdlVideo::checkOwnBlending) before any is used.
namespace argb {

// A picture blended over the pixels (its alpha, no tint): SDL's per-pixel alpha blit.
void over(std::uint32_t* dst, const std::uint32_t* src, int n);
// The same, each texel tinted by r, g, b and faded by a first (its generic modulating blit).
void overTinted(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint8_t r, std::uint8_t g,
                std::uint8_t b, std::uint8_t a);
// A colour blended over the pixels, as its blended rectangle fill.
void fillOver(std::uint32_t* dst, int n, std::uint8_t r, std::uint8_t g, std::uint8_t b,
              std::uint8_t a);

// Whether the renderer (SDL's software one, drawing into ARGB8888 targets) blends as the
// functions above do, tried on every alpha under a spread of colours and tints. SDL builds
// differ in their blitters; where one rounds otherwise, its own are used throughout.
bool sameAsRenderer(SDL_Renderer* renderer);

}  // namespace argb

}  // namespace engine
