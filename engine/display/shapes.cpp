/*
 * Draws boxes, circles and polylines as coloured triangles and tests whether a local point hits
 * them. Curved shapes build an outline in local coordinates from cached unit-circle points, then
 * fillConvex fills the body and fillRing the border, both mapping points through the world matrix
 * before calling the painter. Plain rectangles use the painter's fillRect, and lines build their
 * own quads. A line's box and box origin are shared by its matrix, drawing and hit test, so they
 * must follow every change to its points.
 */
#include "engine/display/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/display/painter.h"

namespace engine {

namespace {

Color shade(const Color& own, const DrawState& state) {
    Color c = state.tint * own;
    c.a *= state.alpha;
    return c;
}

// Segments per quarter turn: radius 3 gives 3, 10 gives 5, 40 gives 12. Radius 0 gives 0, which
// leaves a single point per corner.
int cornerSteps(float r) {
    return r > 0 ? std::clamp(static_cast<int>(r / 2), 3, 12) : 0;
}
int circleSteps(float r) {
    return std::clamp(static_cast<int>(r), 16, 96);
}

// cos and sin of the angles start + i * span / steps for i below `count`, as the outlines
// take them: drawn every frame, the same few circles and corners need them worked out once.
const std::vector<Point>& turns(double start, double span, int steps, int count) {
    // The radius is not part of the key: the points lie on the unit circle, so shapes of different
    // sizes share an entry when their step counts match.
    struct Key {
        double start, span;
        int steps, count;
        bool operator==(const Key&) const = default;
    };
    static std::vector<std::pair<Key, std::vector<Point>>> kept;
    const Key key{start, span, steps, count};
    for (const auto& [k, points] : kept) {
        if (k == key) return points;
    }
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        // A square corner asks for one point with 0 steps, hence the test before dividing.
        const double a = start + (steps ? i * span / steps : 0);
        points.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
    }
    // A later call that adds an entry may move this one, so callers finish with the reference
    // before asking again.
    return kept.emplace_back(key, std::move(points)).second;
}

// Outline of a rounded box from (x, y), corners turned in `steps` segments each. A border
// passes the same steps for its two edges, so their points pair up.
std::vector<Point> roundedOutline(float x, float y, float w, float h, float r, int steps = -1) {
    // Beyond half the shorter side the corner arcs would overlap: a 100 by 40 box with radius 30
    // gets 20.
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    std::vector<Point> points;
    if (steps < 0) steps = cornerSteps(r);
    const Point centres[4] = {
        {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, corner 0 starts at -90 degrees, the top of the top-right arc, and
        // the outline runs clockwise in the order of `centres`. Both ends of an arc are included,
        // so the straight sides need no points of their own.
        const double start = (corner * 90.0 - 90.0) * std::numbers::pi / 180.0;
        for (const Point& t : turns(start, std::numbers::pi / 2, steps, steps + 1)) {
            points.push_back({centres[corner].x + r * t.x, centres[corner].y + r * t.y});
        }
    }
    return points;
}

std::vector<Point> circleOutline(float cx, float cy, float r, int steps = -1) {
    std::vector<Point> points;
    if (steps < 0) steps = circleSteps(r);
    // Count equals steps, so the first point is not repeated at 360 degrees; fillRing joins the
    // ends itself.
    for (const Point& t : turns(0, 2 * std::numbers::pi, steps, steps)) {
        points.push_back({cx + r * t.x, cy + r * t.y});
    }
    return points;
}

// Convex outline filled as a fan from its first point.
void fillConvex(Painter& painter, const std::vector<Point>& outline, const Matrix& world,
                Color color, BlendMode blend) {
    if (outline.size() < 3 || color.a <= 0) return;
    static thread_local std::vector<Vertex> v;  // the painter copies what it keeps
    v.clear();
    const Point first = world.apply(outline[0]);
    // An outline of n points makes n - 2 triangles: 24 points give 22 triangles, or 66 vertices.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        v.push_back({first, color, {}});
        v.push_back({world.apply(outline[i]), color, {}});
        v.push_back({world.apply(outline[i + 1]), color, {}});
    }
    painter.drawTriangles(v.data(), static_cast<int>(v.size()), nullptr, blend);
}

// The band between two outlines with the same number of points.
void fillRing(Painter& painter, const std::vector<Point>& outer, const std::vector<Point>& inner,
              const Matrix& world, Color color, BlendMode blend) {
    if (outer.size() != inner.size() || outer.size() < 2 || color.a <= 0) return;
    static thread_local std::vector<Vertex> v;  // the painter copies what it keeps
    v.clear();
    for (std::size_t i = 0; i < outer.size(); ++i) {
        // The modulo joins the last point to the first, which closes the band.
        const std::size_t j = (i + 1) % outer.size();
        const Point o0 = world.apply(outer[i]), o1 = world.apply(outer[j]);
        const Point i0 = world.apply(inner[i]), i1 = world.apply(inner[j]);
        v.insert(v.end(), {{o0, color, {}},
                           {o1, color, {}},
                           {i1, color, {}},
                           {o0, color, {}},
                           {i1, color, {}},
                           {i0, color, {}}});
    }
    painter.drawTriangles(v.data(), static_cast<int>(v.size()), nullptr, blend);
}

}  // namespace

void Rect::drawSelf(Painter& painter, const DrawState& state) {
    const Color fill = shade(fillColor(), state);
    if (fill.a > 0) painter.fillRect(state.world, size_.width, size_.height, fill, state.blend);
    const float sw = strokeWidth();
    if (sw <= 0) return;
    const Color stroke = shade(strokeColor(), state);
    const float h = sw / 2, w = size_.width, ht = size_.height;
    const Matrix& m = state.world;
    // The top and bottom strips take the corners and the side strips fit between them, so a
    // translucent stroke is not blended twice there. For a 100 by 50 box with stroke 4, the top
    // covers y -2 to 2, the bottom 48 to 52, and the sides are 46 high from y 2.
    painter.fillRect(m * Matrix::translate(-h, -h), w + sw, sw, stroke, state.blend);
    painter.fillRect(m * Matrix::translate(-h, ht - h), w + sw, sw, stroke, state.blend);
    painter.fillRect(m * Matrix::translate(-h, h), sw, ht - sw, stroke, state.blend);
    painter.fillRect(m * Matrix::translate(w - h, h), sw, ht - sw, stroke, state.blend);
}

void RoundedRect::drawSelf(Painter& painter, const DrawState& state) {
    const float w = size_.width, h = size_.height;
    fillConvex(painter, roundedOutline(0, 0, w, h, radius_), state.world, shade(fillColor(), state),
               state.blend);
    const float d = strokeWidth() / 2;
    if (d <= 0) return;
    // Both edges use the outer radius's step count, since fillRing draws nothing when the point
    // counts differ. Radius 8 with stroke 4 gives edges of radius 10 and 6, both with 5 steps and
    // 24 points.
    const int steps = std::max(3, cornerSteps(radius_ + d));
    fillRing(painter, roundedOutline(-d, -d, w + 2 * d, h + 2 * d, radius_ + d, steps),
             roundedOutline(d, d, w - 2 * d, h - 2 * d, std::max(0.0f, radius_ - d), steps),
             state.world, shade(strokeColor(), state), state.blend);
}

bool RoundedRect::containsLocal(Point p) const {
    if (!Shape::containsLocal(p)) return false;
    const float r = std::clamp(radius_, 0.0f, std::min(size_.width, size_.height) / 2);
    // The nearest point of the inner box whose corners are the arc centres; p is inside when it
    // lies within r of it. In a 100 by 50 box with radius 10, (2, 2) clamps to (10, 10), and 64 +
    // 64 exceeds 100, so it misses.
    const float cx = std::clamp(p.x, r, size_.width - r);
    const float cy = std::clamp(p.y, r, size_.height - r);
    const float dx = p.x - cx, dy = p.y - cy;
    return dx * dx + dy * dy <= r * r;
}

void Circle::drawSelf(Painter& painter, const DrawState& state) {
    fillConvex(painter, circleOutline(radius_, radius_, radius_), state.world,
               shade(fillColor(), state), state.blend);
    const float d = strokeWidth() / 2;
    if (d <= 0) return;
    const int steps = circleSteps(radius_ + d);
    fillRing(painter, circleOutline(radius_, radius_, radius_ + d, steps),
             circleOutline(radius_, radius_, std::max(0.0f, radius_ - d), steps), state.world,
             shade(strokeColor(), state), state.blend);
}

bool Circle::containsLocal(Point p) const {
    // The centre is (radius, radius) because the local box starts at (0, 0). The outer half of the
    // stroke does not count as a hit.
    const float dx = p.x - radius_, dy = p.y - radius_;
    return dx * dx + dy * dy <= radius_ * radius_;
}

Line::Line(Point from, Point to) {
    setPosition(from.x, from.y);
    points_ = {{0, 0}, {to.x - from.x, to.y - from.y}};
    refreshBox();
}

void Line::append(Point p) {
    points_.push_back({p.x - x(), p.y - y()});
    refreshBox();
}

void Line::refreshBox() {
    Bounds b;
    for (const Point& p : points_) b.add(p);
    // The origin can be negative: a line from (100, 100) to (60, 130) has the origin (-40, 0) and
    // a 40 by 30 box. The line's width is not included.
    boxOrigin_ = {b.xMin, b.yMin};
    box_ = {b.width(), b.height()};
    markChanged();
}

Size Line::size() const {
    return box_;
}

Matrix Line::localMatrix() const {
    Matrix m = Matrix::translate(x(), y());
    if (rotation() != 0) m = m * Matrix::rotateDegrees(rotation());
    if (xScale() != 1 || yScale() != 1) m = m * Matrix::scale(xScale(), yScale());
    // Applied to a point first, this shift makes local (0, 0) the box's top-left while rotation
    // and scale still turn about the line's first point.
    return m * Matrix::translate(boxOrigin_.x, boxOrigin_.y);
}

void Line::drawSelf(Painter& painter, const DrawState& state) {
    const Color c = shade(color_, state);
    if (c.a <= 0 || width_ <= 0) return;
    std::vector<Vertex> v;
    const float half = width_ / 2;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Point a{points_[i].x - boxOrigin_.x, points_[i].y - boxOrigin_.y};
        const Point b{points_[i + 1].x - boxOrigin_.x, points_[i + 1].y - boxOrigin_.y};
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction, and the division below would be by zero.
        if (len <= 0) continue;
        // The segment's normal, half a width long: for a step of (30, 40) and width 4 it is (-1.6,
        // 1.2). It is added before the world matrix, so the width scales with the object.
        const float nx = -dy / len * half, ny = dx / len * half;
        const Point p0 = state.world.apply({a.x + nx, a.y + ny});
        const Point p1 = state.world.apply({b.x + nx, b.y + ny});
        const Point p2 = state.world.apply({b.x - nx, b.y - ny});
        const Point p3 = state.world.apply({a.x - nx, a.y - ny});
        v.insert(v.end(),
                 {{p0, c, {}}, {p1, c, {}}, {p2, c, {}}, {p0, c, {}}, {p2, c, {}}, {p3, c, {}}});
    }
    if (!v.empty())
        painter.drawTriangles(v.data(), static_cast<int>(v.size()), nullptr, state.blend);
}

bool Line::containsLocal(Point p) const {
    const float slack = std::max(width_ / 2, 4.0f);  // thin lines are hard to hit exactly
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Point a{points_[i].x - boxOrigin_.x, points_[i].y - boxOrigin_.y};
        const Point b{points_[i + 1].x - boxOrigin_.x, points_[i + 1].y - boxOrigin_.y};
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        // Position of the nearest point along the segment, held to its ends; a zero-length segment
        // is tested as a point. From (0, 0) to (100, 0) with slack 4, (50, 3) gives t 0.5 and
        // hits, while (120, 3) is held to t 1 and misses.
        const float t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
        const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        if (ex * ex + ey * ey <= slack * slack) return true;
    }
    return false;
}

}  // namespace engine
