#include "engine/sdl/sdl_triangles.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace engine {

namespace {

using i64 = std::int64_t;

// Corners are worked in half pixels, so a pixel's centre is a whole point.
struct Half {
    i64 x, y;
};

// (b - a) x (c - a): positive when a, b, c turn clockwise on the screen.
i64 cross(const Half& a, const Half& b, i64 cx, i64 cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// A pixel exactly on an edge belongs to the triangle when the edge is a top or a left one,
// so two triangles sharing the edge never both take it.
bool topOrLeft(const Half& a, const Half& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

i64 floorDiv(i64 a, i64 b) {
    const i64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

i64 ceilDiv(i64 a, i64 b) {
    return -floorDiv(-a, b);
}

// Far beyond any target or texture here, and well inside what the int arithmetic holds.
constexpr int kMaxCoordinate = 4096;

// The texels the corners sample, with the renderer's step back from the far edge: a
// coordinate at the largest one of the three reads the texel before it.
void texelCorners(const SnappedCorner in[3], int u[3], int v[3]) {
    const int minU = std::min({in[0].u, in[1].u, in[2].u});
    const int maxU = std::max({in[0].u, in[1].u, in[2].u});
    const int minV = std::min({in[0].v, in[1].v, in[2].v});
    const int maxV = std::max({in[0].v, in[1].v, in[2].v});
    for (int i = 0; i < 3; ++i) {
        u[i] = in[i].u - (maxU > minU && in[i].u == maxU ? 1 : 0);
        v[i] = in[i].v - (maxV > minV && in[i].v == maxV ? 1 : 0);
    }
}

i64 twiceArea(const SnappedCorner c[3]) {
    const Half d0{2 * i64{c[0].x}, 2 * i64{c[0].y}}, d1{2 * i64{c[1].x}, 2 * i64{c[1].y}};
    return cross(d0, d1, 2 * i64{c[2].x}, 2 * i64{c[2].y});
}

}  // namespace

bool copiesTriangle(const SnappedCorner corners[3], const TexelSource& source) {
    int u[3], v[3];
    texelCorners(corners, u, v);
    for (int i = 0; i < 3; ++i) {
        const SnappedCorner& c = corners[i];
        if (c.x < -kMaxCoordinate || c.x > kMaxCoordinate || c.y < -kMaxCoordinate ||
            c.y > kMaxCoordinate) {
            return false;
        }
        if (u[i] < source.x0 || u[i] >= source.x0 + source.width || v[i] < source.y0 ||
            v[i] >= source.y0 + source.height) {
            return false;
        }
    }
    // The renderer keeps the far corner's texel times the area in an int.
    const i64 area = twiceArea(corners);
    const i64 magnitude = area < 0 ? -area : area;
    return magnitude * std::max(u[2], v[2]) <= INT_MAX;
}

bool copyTriangle(const SnappedCorner corners[3], const TexelSource& source,
                  const PixelArea& target, const PixelRect& clip) {
    if (!copiesTriangle(corners, source)) return false;
    const Half d[3] = {{2 * i64{corners[0].x}, 2 * i64{corners[0].y}},
                       {2 * i64{corners[1].x}, 2 * i64{corners[1].y}},
                       {2 * i64{corners[2].x}, 2 * i64{corners[2].y}}};
    i64 area = cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;  // flat: no pixel

    // The pixels tried: from the leftmost corner's column up to (not into) the rightmost's.
    const int left = std::min({corners[0].x, corners[1].x, corners[2].x});
    const int right = std::max({corners[0].x, corners[1].x, corners[2].x});
    const int top = std::min({corners[0].y, corners[1].y, corners[2].y});
    const int bottom = std::max({corners[0].y, corners[1].y, corners[2].y});
    const PixelRect box = PixelRect{left, top, right, bottom}.intersect(clip);
    if (box.empty()) return true;

    const bool clockwise = area > 0;
    const i64 sign = clockwise ? 1 : -1;
    area *= sign;
    // Each edge's value: at the box's first pixel centre, and its steps along x and y.
    const i64 cx = 2 * i64{box.x0} + 1, cy = 2 * i64{box.y0} + 1;
    i64 row[3] = {sign * cross(d[1], d[2], cx, cy), sign * cross(d[2], d[0], cx, cy),
                  sign * cross(d[0], d[1], cx, cy)};
    const i64 stepX[3] = {sign * 2 * (d[1].y - d[2].y), sign * 2 * (d[2].y - d[0].y),
                          sign * 2 * (d[0].y - d[1].y)};
    const i64 stepY[3] = {sign * 2 * (d[2].x - d[1].x), sign * 2 * (d[0].x - d[2].x),
                          sign * 2 * (d[1].x - d[0].x)};
    const i64 bias[3] = {topOrLeft(d[1], d[2], clockwise) ? 0 : -1,
                         topOrLeft(d[2], d[0], clockwise) ? 0 : -1,
                         topOrLeft(d[0], d[1], clockwise) ? 0 : -1};

    // The texel under a pixel: (w0 * (t0 - t2) + w1 * (t1 - t2) + t2 * area) / area, with
    // w the pixel's edge values (its weights of corners 0 and 1, times the area).
    int u[3], v[3];
    texelCorners(corners, u, v);
    const i64 au = u[0] - u[2], bu = u[1] - u[2], cu = i64{u[2]} * area;
    const i64 av = v[0] - v[2], bv = v[1] - v[2], cv = i64{v[2]} * area;
    // Along a row: the numerators' step, as a whole part and a remainder of the area.
    const i64 du = stepX[0] * au + stepX[1] * bu, dv = stepX[0] * av + stepX[1] * bv;
    const i64 duWhole = floorDiv(du, area), duPart = du - duWhole * area;
    const i64 dvWhole = floorDiv(dv, area), dvPart = dv - dvWhole * area;

    const int width = box.x1 - box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        // The columns inside all three edges: one span.
        i64 first = 0, last = width - 1;
        for (int e = 0; e < 3; ++e) {
            const i64 value = row[e] + bias[e];
            if (stepX[e] > 0) {
                first = std::max(first, ceilDiv(-value, stepX[e]));
            } else if (stepX[e] < 0) {
                last = std::min(last, floorDiv(value, -stepX[e]));
            } else if (value < 0) {
                last = -1;
            }
        }
        if (first <= last) {
            const i64 w0 = row[0] + first * stepX[0], w1 = row[1] + first * stepX[1];
            // Inside, every weight is at least 0: the numerators are too, and the renderer's
            // truncation is a floor that steps exactly.
            const i64 nu = w0 * au + w1 * bu + cu, nv = w0 * av + w1 * bv + cv;
            i64 ru = nu % area, rv = nv % area;
            std::uint32_t* out = target.pixels +
                                 static_cast<std::ptrdiff_t>(y - target.y0) * target.pitch +
                                 (box.x0 - target.x0);
            const i64 pitch = source.pitch;
            // The texel's index, stepped along the row: the whole steps at once, then each
            // remainder's carry.
            i64 at = (nv / area - source.y0) * pitch + (nu / area - source.x0);
            const i64 wholeStep = duWhole + dvWhole * pitch;
            for (i64 k = first; k <= last; ++k) {
                out[k] = source.pixels[at];
                at += wholeStep;
                ru += duPart;
                if (ru >= area) ru -= area, ++at;
                rv += dvPart;
                if (rv >= area) rv -= area, at += pitch;
            }
        }
        for (int e = 0; e < 3; ++e) row[e] += stepY[e];
    }
    return true;
}

}  // namespace engine
