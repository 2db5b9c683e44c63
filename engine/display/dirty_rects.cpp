/*
 * Collects the pixel boxes of a frame that need drawing again and joins them where one larger pass
 * costs less than two. reset() has to come first, because boxes are clipped to the screen it sets
 * and the default screen is empty. add() and growToCover() merge around the box they changed, then
 * weigh the total against the screen. Once the frame is full, further boxes are ignored until the
 * next reset().
 */
#include "engine/display/dirty_rects.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::unite(const PixelRect& o) const {
    // An empty box must not count: a default one at 0,0 would stretch the union to the origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
    // Boxes that don't meet give x1 <= x0 or y1 <= y0, which empty() reports and area() counts as
    // 0.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void DirtyRects::reset(int width, int height) {
    screen_ = {0, 0, width, height};
    rects_.clear();
    full_ = false;
}

namespace {

// What merging a and b saves: positive when one pass over the union is cheaper.
long long mergeGain(const PixelRect& a, const PixelRect& b) {
    // Two 10x10 boxes 10 pixels apart in a row give 100 + 100 + 256 - 300 = 156 and join; 90
    // pixels apart they give -644 and stay separate.
    return a.area() + b.area() + DirtyRects::kPassCost - a.unite(b).area();
}

}  // namespace

void DirtyRects::add(const PixelRect& r) {
    if (full_) return;
    const PixelRect c = r.intersect(screen_);
    if (c.empty()) return;
    for (const PixelRect& e : rects_) {
        if (e.x0 <= c.x0 && e.y0 <= c.y0 && e.x1 >= c.x1 && e.y1 >= c.y1) return;
    }
    rects_.push_back(c);
    mergeAround(rects_.size() - 1);
    // The best pair is joined even at a loss, so each pass removes at least one box and the loop
    // ends.
    while (static_cast<int>(rects_.size()) > kMaxRects) {
        // The pair whose union wastes least.
        std::size_t bi = 0, bj = 1;
        long long best = mergeGain(rects_[0], rects_[1]);
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                const long long g = mergeGain(rects_[i], rects_[j]);
                if (g > best) best = g, bi = i, bj = j;
            }
        }
        rects_[bi] = rects_[bi].unite(rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bj));
        mergeAround(bi);
    }
    checkShare();
}

void DirtyRects::replace(const std::vector<PixelRect>& rects) {
    if (full_) return;
    rects_.clear();
    for (const PixelRect& r : rects) {
        const PixelRect c = r.intersect(screen_);
        if (!c.empty()) rects_.push_back(c);
    }
}

void DirtyRects::checkShare() {
    if (static_cast<double>(area()) > kFullShare * static_cast<double>(screen_.area())) {
        full_ = true;
        rects_.clear();
    }
}

bool DirtyRects::growToCover(const PixelRect& r) {
    if (full_) return false;
    const PixelRect c = r.intersect(screen_);
    bool grew = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        PixelRect& e = rects_[i];
        if (!e.intersects(c)) continue;
        // Skipping boxes that already hold c is what lets the restarts below come to an end.
        if (e.x0 <= c.x0 && e.y0 <= c.y0 && e.x1 >= c.x1 && e.y1 >= c.y1) continue;
        e = e.unite(c);
        mergeAround(i);
        grew = true;
        // The loop's ++i wraps this to 0.
        i = static_cast<std::size_t>(-1);  // the list changed: look again from the start
    }
    if (grew) checkShare();
    return grew;
}

void DirtyRects::mergeAround(std::size_t index) {
    // A union may reach further boxes: merge until none overlaps or pays to join.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t j = 0; j < rects_.size(); ++j) {
            if (j == index) continue;
            if (mergeGain(rects_[index], rects_[j]) > 0) {
                rects_[index] = rects_[index].unite(rects_[j]);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                // Erasing an earlier box moves the grown one down a place, so its index must
                // follow.
                if (j < index) --index;
                merged = true;
                break;
            }
        }
    }
}

const std::vector<PixelRect>& DirtyRects::rects() const {
    if (!full_) return rects_;
    whole_.assign(1, screen_);
    return whole_;
}

long long DirtyRects::area() const {
    if (full_) return screen_.area();
    long long sum = 0;
    for (const PixelRect& r : rects_) sum += r.area();
    return sum;
}

}  // namespace engine
