/*
 * Turns colour channels into bytes, grows and tests boxes, and builds, combines and inverts affine
 * transforms. Mapping a box feeds its transformed corners into an empty Bounds, which relies on
 * the first point replacing the empty state.
 */
#include "engine/display/geometry.h"

#include <cmath>
#include <numbers>

#include "engine/display/color.h"

namespace engine {

std::uint8_t Color::byte(float channel) {
    // Written as a negation so that NaN gives 0 too; 0.5 further down gives 128.
    if (!(channel > 0)) return 0;
    if (channel >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

void Bounds::add(Point p) {
    if (empty()) {
        xMin = xMax = p.x;
        yMin = yMax = p.y;
        return;
    }
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
}

void Bounds::add(const Bounds& b) {
    // The corners of an empty box, (0,0) and (-1,-1) by default, would otherwise count as real
    // points.
    if (b.empty()) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
}

bool Bounds::intersects(const Bounds& b) const {
    if (empty() || b.empty()) return false;
    return xMin <= b.xMax && b.xMin <= xMax && yMin <= b.yMax && b.yMin <= yMax;
}

Matrix Matrix::rotateDegrees(float degrees) {
    if (degrees == 0) return {};
    // Half and whole turns exactly: a picture turned upside down stays on whole pixels.
    if (const float turns = degrees / 180; turns == std::round(turns)) {
        // 540 degrees is 3 half turns, remainder 1, so -1. The general path's sine of pi is not
        // quite zero, which would make axisAligned() false.
        const float cs = std::fmod(std::abs(turns), 2.0f) == 1 ? -1.0f : 1.0f;
        return {cs, 0, 0, cs, 0, 0};
    }
    const double r = degrees * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(r));
    const float sn = static_cast<float>(std::sin(r));
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Matrix::inverse(Matrix& out) const {
    const float det = a * d - b * c;
    // On failure out is left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // Uses the inverted a to d, so these must be set first.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Bounds Matrix::mapBox(float w, float h) const {
    Bounds bounds;
    bounds.add(apply({0, 0}));
    bounds.add(apply({w, 0}));
    bounds.add(apply({0, h}));
    bounds.add(apply({w, h}));
    return bounds;
}

}  // namespace engine
