/*
 * Draws a rounded highlight around a box as three bands of triangles: a fading glow, a dark edge
 * and a gold line. surround() stores the box and corner radius and places the object so that its
 * own box has room for the glow on every side. drawSelf() then builds outlines at growing
 * distances from the stored box and fills the space between pairs of them.
 */
#include "engine/display/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/display/painter.h"

namespace engine {

namespace {

constexpr float kMargin = FocusRing::kGap + FocusRing::kLine + FocusRing::kGlow;
// Eight steps make nine points a corner, so 36 points an outline.
constexpr int kCornerSteps = 8;

const Color kGold = Color::rgb255(255, 206, 58);
const Color kEdgeColor = Color::rgb255(58, 32, 8, 220);
const Color kGlowColor = Color::rgb255(255, 226, 120, 150);

// The rounded box `d` units outside the button's box (local space), its corners turned in
// the same steps whatever d is, so two of them pair up point by point.
std::vector<Point> outline(float w, float h, float radius, float d) {
    const float r = radius + d;
    // The surrounded box starts at (kMargin, kMargin) in local space, so d = kMargin puts the
    // outline exactly on the ring's own bounds.
    const float x0 = kMargin - d, y0 = kMargin - d, x1 = kMargin + w + d, y1 = kMargin + h + d;
    // The d in x1 and the d in r cancel out: with w = 100 and radius 10 the right-hand centres sit
    // at kMargin + 90 for every d. Shared centres keep a band equally wide around its corners.
    const Point centres[4] = {
        {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    std::vector<Point> points;
    points.reserve(4 * (kCornerSteps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        const double start = (corner * 90.0 - 90.0) * std::numbers::pi / 180.0;
        for (int i = 0; i <= kCornerSteps; ++i) {
            const double a = start + i * (std::numbers::pi / 2) / kCornerSteps;
            points.push_back({centres[corner].x + r * static_cast<float>(std::cos(a)),
                              centres[corner].y + r * static_cast<float>(std::sin(a))});
        }
    }
    return points;
}

Color shade(Color c, const DrawState& state) {
    c = state.tint * c;
    c.a *= state.alpha;
    return c;
}

// The band between two outlines, its colour running from the inner one to the outer one.
void band(Painter& painter, const DrawState& state, const std::vector<Point>& inner,
          const std::vector<Point>& outer, Color in, Color out) {
    in = shade(in, state);
    out = shade(out, state);
    std::vector<Vertex> v;
    v.reserve(inner.size() * 6);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // The last point pairs with the first, closing the ring. Both outlines must have the same
        // number of points.
        const std::size_t j = (i + 1) % inner.size();
        const Vertex i0{state.world.apply(inner[i]), in, {}},
            i1{state.world.apply(inner[j]), in, {}};
        const Vertex o0{state.world.apply(outer[i]), out, {}},
            o1{state.world.apply(outer[j]), out, {}};
        v.insert(v.end(), {o0, o1, i1, o0, i1, i0});
    }
    painter.drawTriangles(v.data(), static_cast<int>(v.size()), nullptr, state.blend);
}

}  // namespace

FocusRing::FocusRing() {
    // With the anchor at the top-left corner, the position stays right when the size changes.
    setAnchor(0, 0);
    setName("focus ring");
}

void FocusRing::surround(const Bounds& box, float radius) {
    const float w = std::max(0.0f, box.width()), h = std::max(0.0f, box.height());
    if (radius < 0) radius = std::min(h / 2, kMaxRadius);
    // A radius of 30 on a 100x40 box becomes 20, so opposite corners never overlap.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const bool same = box.xMin == box_.xMin && box.yMin == box_.yMin && box.xMax == box_.xMax &&
                      box.yMax == box_.yMax && radius == radius_;
    if (same) return;
    box_ = box;
    radius_ = radius;
    setPosition(box.xMin - kMargin, box.yMin - kMargin);
    // setPosition() flags a change only when the corner moves; a new size or radius alone needs
    // this call.
    markChanged();
}

Size FocusRing::size() const {
    return {box_.width() + 2 * kMargin, box_.height() + 2 * kMargin};
}

void FocusRing::drawSelf(Painter& painter, const DrawState& state) {
    const float w = box_.width(), h = box_.height();
    if (w <= 0 || h <= 0) return;
    const float r = radius_;
    const auto at = [&](float d) { return outline(w, h, r, d); };
    const float edgeIn = kGap - kEdge, lineIn = kGap, lineOut = kGap + kLine;
    // Only the alpha drops to 0, so the glow fades out without changing its hue.
    Color clear = kGlowColor;
    clear.a = 0;
    band(painter, state, at(lineOut), at(lineOut + kGlow), kGlowColor, clear);
    band(painter, state, at(edgeIn), at(lineIn), kEdgeColor, kEdgeColor);
    band(painter, state, at(lineIn), at(lineOut), kGold, kGold);
}

}  // namespace engine
