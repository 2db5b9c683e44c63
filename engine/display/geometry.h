#pragma once

#include <algorithm>

namespace engine {

struct Point {
    float x = 0, y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// Axis-aligned box; empty() when nothing was added.
struct Bounds {
    float xMin = 0, yMin = 0, xMax = -1, yMax = -1;

    bool empty() const { return xMax < xMin || yMax < yMin; }
    float width() const { return empty() ? 0 : xMax - xMin; }
    float height() const { return empty() ? 0 : yMax - yMin; }
    void add(Point p);
    void add(const Bounds& b);
    bool intersects(const Bounds& b) const;
    bool contains(Point p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotateDegrees(float degrees);

    // (this * o)(p) == this(o(p))
    Matrix operator*(const Matrix& o) const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // False when the transform is singular (a zero scale).
    bool inverse(Matrix& out) const;
    // No rotation or skew: the fast drawing path applies.
    bool axisAligned() const { return b == 0 && c == 0; }
    // Bounds of a w x h box from the origin after the transform.
    Bounds mapBox(float w, float h) const;
};

}  // namespace engine
