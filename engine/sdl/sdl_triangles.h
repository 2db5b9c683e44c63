#pragma once

#include <cstdint>

#include "engine/display/dirty_rects.h"

namespace engine {

// A corner of a textured triangle as SDL's software renderer takes it: the target pixel its
// position truncates to and the texel its texture coordinate truncates to.
struct SnappedCorner {
    int x = 0, y = 0;
    int u = 0, v = 0;
};

// 32-bit pixels: `pixels` is pixel (x0, y0) of the area, `pitch` counts pixels.
struct PixelArea {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int x0 = 0, y0 = 0;
};

struct TexelSource {
    const std::uint32_t* pixels = nullptr;  // texel (x0, y0)
    int pitch = 0;                          // in texels
    int x0 = 0, y0 = 0;
    int width = 0, height = 0;  // the texels that may be read, from (x0, y0)
};

// Copies the texels under a triangle into `target` within `clip`, unblended and untinted,
// with the very pixels SDL's software renderer puts there for the same triangle (its
// half-pixel corners, top-left fill rule and truncated texture steps), several times faster:
// each row is one span and its texels are stepped, not divided. False, with nothing drawn,
// for a triangle outside what this copies exactly (texels outside the source, sizes its
// arithmetic would overflow): SDL draws that one.
bool copyTriangle(const SnappedCorner corners[3], const TexelSource& source,
                  const PixelArea& target, const PixelRect& clip);

// Whether copyTriangle takes the triangle, without drawing it.
bool copiesTriangle(const SnappedCorner corners[3], const TexelSource& source);

}  // namespace engine
