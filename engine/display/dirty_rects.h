#pragma once

#include <vector>

namespace engine {

// A box of whole pixels, x1 and y1 excluded.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelRect unite(const PixelRect& o) const;
    PixelRect intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// The parts of a frame that must be drawn again. Boxes that overlap, or lie so close that
// one pass over their union costs less than two, merge; past a few boxes or most of the
// screen the frame is simply drawn whole.
class DirtyRects {
public:
    // A pass over a box costs its pixels plus this much (clip, walk of the draw list).
    static constexpr long long kPassCost = 16 * 16;
    static constexpr int kMaxRects = 32;
    // Above this share of the screen a whole frame is cheaper than the pieces.
    static constexpr double kFullShare = 0.6;

    void reset(int width, int height);
    // Clipped to the screen; empty boxes are dropped.
    void add(const PixelRect& r);
    // Every box that cuts r grows to hold all of it (a picture that must be drawn whole);
    // true when one did.
    bool growToCover(const PixelRect& r);
    // The boxes become exactly these (clipped to the screen, not merged): parts found
    // unchanged were cut out of them.
    void replace(const std::vector<PixelRect>& rects);
    void markFull() { full_ = true; }
    bool full() const { return full_; }
    bool empty() const { return !full_ && rects_.empty(); }
    // The boxes to draw (the whole screen when full()).
    const std::vector<PixelRect>& rects() const;
    long long area() const;

private:
    void mergeAround(std::size_t index);
    void checkShare();

    PixelRect screen_;
    std::vector<PixelRect> rects_;
    mutable std::vector<PixelRect> whole_;
    bool full_ = false;
};

}  // namespace engine
