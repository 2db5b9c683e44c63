#include "engine/sdl/sdl_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/display/group.h"
#include "engine/log.h"
#include "engine/sdl/sdl_blend.h"
#include "engine/sdl/sdl_resources.h"
#include "engine/sdl/sdl_triangles.h"

namespace engine {

namespace {

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(const Color& c) {
    return {Color::byte(c.r), Color::byte(c.g), Color::byte(c.b), Color::byte(c.a)};
}

// Colour sits in the upper 24 bits and alpha in the lowest byte, so prepare() can compare the two
// separately with a mask: opaque red is 0xff0000ff.
Uint32 packed(const SDL_Color& c) {
    return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
}

// Sets colour, alpha, blend and filter only when they differ from what the texture has.
void prepare(NativeState& state, SDL_Texture* native, const SDL_Color& c, SDL_BlendMode mode,
             SDL_ScaleMode scale = SDL_ScaleModeLinear) {
    const Uint32 want = packed(c);
    // The cached colour no longer describes the texture, so both modulations are set without
    // comparing.
    if (state.modStale) {
        SDL_SetTextureColorMod(native, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(native, c.a);
        state.modColor = want;
        state.modStale = false;
    } else if (state.modColor != want) {
        // Setting the low byte on both sides leaves alpha out of the comparison. Going from
        // 0xffffffff to 0xffffff80 therefore costs only the alpha call.
        if ((state.modColor | 0xff) != (want | 0xff)) SDL_SetTextureColorMod(native, c.r, c.g, c.b);
        if ((state.modColor & 0xff) != c.a) SDL_SetTextureAlphaMod(native, c.a);
        state.modColor = want;
    }
    if (state.blendMode != static_cast<int>(mode)) {
        SDL_SetTextureBlendMode(native, mode);
        state.blendMode = static_cast<int>(mode);
    }
    if (state.scaleMode != static_cast<int>(scale)) {
        SDL_SetTextureScaleMode(native, scale);
        state.scaleMode = static_cast<int>(scale);
    }
}

// Boxes that do not meet give an inverted result, with a minimum above its maximum; clipPixels()
// turns that into a clip of zero size.
Bounds intersection(const Bounds& a, const Bounds& b) {
    return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
            std::min(a.yMax, b.yMax)};
}

// Whole pixels around a box of window coordinates, a pixel wider on each side for filtering.
PixelRect pixelsAround(float x0, float y0, float x1, float y1) {
    return {static_cast<int>(std::floor(std::min(x0, x1))) - 1,
            static_cast<int>(std::floor(std::min(y0, y1))) - 1,
            static_cast<int>(std::ceil(std::max(x0, x1))) + 1,
            static_cast<int>(std::ceil(std::max(y0, y1))) + 1};
}

// SDL's width and height become exclusive right and bottom edges: {10, 20, 30, 40} gives 10, 20,
// 40, 60.
PixelRect toPixelRect(const SDL_Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           sameColor(a.color, b.color) && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y;
}

// The texel SDL's software renderer samples a texture coordinate at.
int texel(float uv, int size) {
    return static_cast<int>(uv * static_cast<float>(size));
}

// SDL's software renderer takes two triangles whose corners line up with the axes for a
// rectangle, and copies it instead: such ops are compared as they are.
bool snappable(const SDL_Vertex* v, int count) {
    // A few quads at most: longer runs are not worth the pairs to look at.
    constexpr int kMaxVertices = 12;
    if (count > kMaxVertices) return false;
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const bool same =
                v[i].position.x == v[j].position.x && v[i].position.y == v[j].position.y;
            if (same) continue;
            if (v[i].position.x == v[j].position.x || v[i].position.y == v[j].position.y) {
                return false;
            }
        }
    }
    return true;
}

// The ink boxes (target pixels) moved by (-dx, -dy) and cut to `part`, as boxes that do not
// overlap. False when they are too many to be worth it.
bool inkPieces(const PixelRect* cover, std::uint32_t count, int dx, int dy, const PixelRect& part,
               std::vector<PixelRect>& pieces) {
    constexpr std::size_t kMaxPieces = 64;
    pieces.clear();
    std::vector<PixelRect> frags, next;
    for (std::uint32_t i = 0; i < count; ++i) {
        const PixelRect c{cover[i].x0 - dx, cover[i].y0 - dy, cover[i].x1 - dx, cover[i].y1 - dy};
        frags.assign(1, c.intersect(part));
        if (frags[0].empty()) continue;
        // The pieces already kept are cut out of the new box one after another, so only pixels not
        // yet taken remain. Without this a pixel under two ink boxes would be drawn twice, since
        // the triangles are drawn once for each piece.
        for (const PixelRect& p : pieces) {
            next.clear();
            for (const PixelRect& f : frags) {
                if (!f.intersects(p)) {
                    next.push_back(f);
                    continue;
                }
                // What of f lies outside p: above, below, then left and right of it.
                const int y0 = std::max(f.y0, p.y0), y1 = std::min(f.y1, p.y1);
                // The strips above and below take the full width of f, those at the sides only the
                // rows shared with p, so they do not overlap. For f = 0,0 to 10,10 and p = 4,4 to
                // 6,6 they are 0,0 to 10,4, then 0,6 to 10,10, then 0,4 to 4,6, then 6,4 to 10,6.
                if (f.y0 < p.y0) next.push_back({f.x0, f.y0, f.x1, p.y0});
                if (f.y1 > p.y1) next.push_back({f.x0, p.y1, f.x1, f.y1});
                if (f.x0 < p.x0) next.push_back({f.x0, y0, p.x0, y1});
                if (f.x1 > p.x1) next.push_back({p.x1, y0, f.x1, y1});
            }
            frags.swap(next);
            if (frags.empty()) break;
        }
        pieces.insert(pieces.end(), frags.begin(), frags.end());
        // A partial list is left in `pieces` here; the caller has to replace it.
        if (pieces.size() > kMaxPieces) return false;
    }
    return true;
}

// The op writes every pixel of `area` with no blending: an unflipped copy or a fill on whole
// pixels, unclipped within the area.
// The pixels of a box on whole pixels; empty when an edge falls inside a pixel.
PixelRect wholePixels(const SDL_FRect& d) {
    if (std::floor(d.x) != d.x || std::floor(d.y) != d.y || std::floor(d.w) != d.w ||
        std::floor(d.h) != d.h) {
        return {};
    }
    return {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.x + d.w),
            static_cast<int>(d.y + d.h)};
}

bool coversOpaquely(const DrawOp& op, const PixelRect& area) {
    if (op.blend != SDL_BLENDMODE_NONE || op.flip != 0 || op.wholeOnly) return false;
    if (op.kind != DrawOp::Kind::Copy && op.kind != DrawOp::Kind::Fill) return false;
    if (wholePixels(op.dst).intersect(area) != area) return false;
    return !op.clipped || toPixelRect(op.clip).intersect(area) == area;
}

}  // namespace

// A wholeOnly op comes out differently when a clip cuts it, so a dirty box that touches one has to
// take in its whole bounds. The list is gone through again until a pass reports no growth, because
// the bounds taken in for one op may touch another that was passed earlier.
void coverWholeOnly(const DrawList& list, DirtyRects& dirty) {
    // Each round may reach further ops; boxes only grow, and past a few rounds the frame is
    // drawn whole.
    constexpr int kMaxRounds = 16;
    int rounds = 0;
    for (bool grew = true; grew && !dirty.full();) {
        if (++rounds > kMaxRounds) {
            dirty.markFull();
            return;
        }
        grew = false;
        for (const DrawOp& op : list.ops) {
            if (!op.wholeOnly) continue;
            // growToCover() stands first in the condition: with `grew` in front, the short circuit
            // would skip the remaining ops of a round once one had grown.
            grew = dirty.growToCover(op.bounds) || grew;
            if (dirty.full()) return;
        }
    }
}

bool DrawOp::samePicture(const DrawOp& o, const std::vector<SDL_Vertex>& mine,
                         const std::vector<SDL_Vertex>& theirs) const {
    // A scratch op's box only says where its triangles are drawn from: snapped, the
    // triangles' whole pixels decide.
    const bool snaps = snapped && o.snapped;
    const bool scratchBox = kind == Kind::ScratchGeometry && snaps;
    const bool byPicture = snaps || (byContent && o.byContent);
    if (kind != o.kind || flip != o.flip || native != o.native ||
        (byPicture ? picture != o.picture : revision != o.revision) || blend != o.blend ||
        scale != o.scale || clipped != o.clipped || vertexCount != o.vertexCount ||
        !sameColor(color, o.color) || (!scratchBox && !sameRect(src, o.src)) ||
        !sameFRect(dst, o.dst) || (clipped && !sameRect(clip, o.clip))) {
        return false;
    }
    if (snaps) {
        if (textureWidth != o.textureWidth || textureHeight != o.textureHeight) return false;
        const int dx = kind == Kind::ScratchGeometry ? src.x : 0;
        const int dy = kind == Kind::ScratchGeometry ? src.y : 0;
        const int odx = kind == Kind::ScratchGeometry ? o.src.x : 0;
        const int ody = kind == Kind::ScratchGeometry ? o.src.y : 0;
        for (std::uint32_t i = 0; i < vertexCount; ++i) {
            const SDL_Vertex& a = mine[firstVertex + i];
            const SDL_Vertex& b = theirs[o.firstVertex + i];
            if (dx + static_cast<int>(a.position.x) != odx + static_cast<int>(b.position.x) ||
                dy + static_cast<int>(a.position.y) != ody + static_cast<int>(b.position.y) ||
                !sameColor(a.color, b.color) ||
                texel(a.tex_coord.x, textureWidth) != texel(b.tex_coord.x, textureWidth) ||
                texel(a.tex_coord.y, textureHeight) != texel(b.tex_coord.y, textureHeight)) {
                return false;
            }
        }
        return true;
    }
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        if (!sameVertex(mine[firstVertex + i], theirs[o.firstVertex + i])) return false;
    }
    return true;
}

namespace {

// The same picture copied texel for texel, in the same way, a few pixels from where it was.
bool shiftedCopy(const DrawOp& was, const DrawOp& now) {
    constexpr float kMaxShift = 8;
    if (!was.exactCopy || !now.exactCopy || was.picture != now.picture ||
        was.native != now.native || !sameRect(was.src, now.src) || now.texels == nullptr ||
        was.blend != now.blend || was.scale != now.scale || !sameColor(was.color, now.color) ||
        was.clipped != now.clipped || (now.clipped && !sameRect(was.clip, now.clip)) ||
        was.outside || now.outside) {
        return false;
    }
    const float dx = now.dst.x - was.dst.x, dy = now.dst.y - was.dst.y;
    return std::abs(dx) <= kMaxShift && std::abs(dy) <= kMaxShift;
}

// Where (in the picture's pixels, from the spot it is copied to now) the picture differs
// from itself moved by (dx, dy): only there does moving it that far change the screen.
// Runs of 4-pixel tiles, merged as the dirty boxes are; kept for the pictures moved lately.
const std::vector<PixelRect>& selfDifference(const DrawOp& op, int dx, int dy) {
    struct Entry {
        std::uint64_t picture;
        SDL_Rect src;
        int dx, dy;
        std::vector<PixelRect> boxes;
    };
    static std::vector<Entry> cache;
    for (const Entry& e : cache) {
        if (e.picture == op.picture && sameRect(e.src, op.src) && e.dx == dx && e.dy == dy) {
            return e.boxes;
        }
    }
    constexpr std::size_t kKept = 64;
    if (cache.size() >= kKept) cache.erase(cache.begin());
    Entry& entry = cache.emplace_back(Entry{op.picture, op.src, dx, dy, {}});

    const int w = op.src.w, h = op.src.h;
    const SDL_Surface* own = op.texels;
    const int ox = op.src.x - op.texelX, oy = op.src.y - op.texelY;
    const bool blended = op.blend != SDL_BLENDMODE_NONE;
    // What a copy puts on a pixel: nothing outside the picture, and nothing where a
    // blended picture is clear.
    constexpr std::uint64_t kNothing = std::uint64_t{1} << 32;
    const auto at = [&](int x, int y) -> std::uint64_t {
        if (x < 0 || y < 0 || x >= w || y >= h) return kNothing;
        const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(own->pixels) +
            static_cast<std::ptrdiff_t>(oy + y) * own->pitch +
            static_cast<std::ptrdiff_t>(ox + x) * 4);
        return blended && (p >> 24) == 0 ? kNothing : p;
    };
    constexpr int kTile = 4;
    const int x0 = std::min(0, -dx), y0 = std::min(0, -dy);
    const int x1 = std::max(w, w - dx), y1 = std::max(h, h - dy);
    const int cols = (x1 - x0 + kTile - 1) / kTile, rows = (y1 - y0 + kTile - 1) / kTile;
    std::vector<char> changed(static_cast<std::size_t>(cols) * rows, 0);
    for (int y = y0; y < y1; ++y) {
        char* tiles = changed.data() + static_cast<std::size_t>((y - y0) / kTile) * cols;
        for (int x = x0; x < x1; ++x) {
            if (at(x, y) != at(x + dx, y + dy)) tiles[(x - x0) / kTile] = 1;
        }
    }
    DirtyRects merged;
    merged.reset(x1 - x0, y1 - y0);
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < cols;) {
            if (!changed[static_cast<std::size_t>(ty) * cols + tx]) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < cols && changed[static_cast<std::size_t>(ty) * cols + tx]) ++tx;
            merged.add({start * kTile, ty * kTile, tx * kTile, (ty + 1) * kTile});
        }
    }
    for (const PixelRect& r : merged.rects()) {
        entry.boxes.push_back({r.x0 + x0, r.y0 + y0, r.x1 + x0, r.y1 + y0});
    }
    return entry.boxes;
}

// The largest box of (x0, y0, w, h) of an ARGB surface whose pixels are all opaque, in that
// part's pixels: per column the opaque pixels standing on each row, and over the row the
// largest box found with a stack of rising columns.
PixelRect largestOpaqueBox(const SDL_Surface* surface, int x0, int y0, int w, int h) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || w <= 0) return {};
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0);
    std::vector<int> stack;
    PixelRect best;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
                              static_cast<const Uint8*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(y0 + y) * surface->pitch) +
                          x0;
        for (int x = 0; x < w; ++x) height[x] = (row[x] >> 24) == 255 ? height[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && height[stack.back()] >= height[x]) {
                const int tall = height[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const PixelRect box{left, y + 1 - tall, x, y + 1};
                if (box.area() > best.area()) best = box;
            }
            stack.push_back(x);
        }
    }
    return best;
}

// largestOpaqueBox of the op's part of its picture, kept: the texts and pieces of a screen are
// looked at again every frame something passes by them.
PixelRect opaqueBox(const DrawOp& op) {
    struct KeyHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const {
            return std::hash<std::uint64_t>()(k.first * 1315423911u + k.second);
        }
    };
    static std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, PixelRect, KeyHash> kept;
    const auto part = [](const SDL_Rect& r) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.x)) << 48 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.y)) << 32 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.w)) << 16 |
               static_cast<std::uint16_t>(r.h);
    };
    const std::pair<std::uint64_t, std::uint64_t> key{op.picture, part(op.src)};
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    // Pictures come and go with the screens: a long run starts afresh now and then.
    constexpr std::size_t kKept = 4096;
    if (kept.size() >= kKept) kept.clear();
    const PixelRect box =
        largestOpaqueBox(op.texels, op.src.x - op.texelX, op.src.y - op.texelY, op.src.w, op.src.h);
    kept.emplace(key, box);
    return box;
}

// The target pixels the op sets whatever lay under them; empty when not known.
PixelRect solidPart(const DrawOp& op) {
    const SDL_FRect& d = op.dst;
    PixelRect box;
    if (op.kind == DrawOp::Kind::Fill) {
        if (op.blend != SDL_BLENDMODE_NONE) return {};
        box = wholePixels(d);
    } else if (op.kind == DrawOp::Kind::Copy &&
               ((op.exactCopy && op.texels) || !op.opaqueSrc.empty())) {
        // Texel for texel, on the whole pixels the spot was truncated to.
        const int left = static_cast<int>(d.x), top = static_cast<int>(d.y);
        if (op.blend == SDL_BLENDMODE_NONE) {
            box = {left, top, left + op.src.w, top + op.src.h};
        } else if (op.blend == SDL_BLENDMODE_BLEND && op.color.a == 255) {
            // Opaque texels replace what is under them, tinted or not.
            const PixelRect b = op.opaqueSrc.empty() ? opaqueBox(op) : op.opaqueSrc;
            box = {b.x0 + left, b.y0 + top, b.x1 + left, b.y1 + top};
        } else {
            return {};
        }
    } else {
        return {};
    }
    if (op.clipped) box = box.intersect(toPixelRect(op.clip));
    return box.intersect(op.bounds);
}

constexpr std::size_t kChanged = static_cast<std::size_t>(-1);

// Whether the ops over `area` above now's op `at` are the same ops, in the same order, as
// those over it above that op's twin in `before`.
bool sameAbove(const DrawList& before, const DrawList& now, const std::vector<std::size_t>& twin,
               std::size_t at, const PixelRect& area, std::vector<std::size_t>& scratch) {
    scratch.clear();
    for (std::size_t j = at + 1; j < now.ops.size(); ++j) {
        if (!now.ops[j].bounds.intersects(area)) continue;
        if (twin[j] == kChanged) return false;
        scratch.push_back(twin[j]);
    }
    std::size_t next = 0;
    for (std::size_t k = twin[at] + 1; k < before.ops.size(); ++k) {
        if (!before.ops[k].bounds.intersects(area)) continue;
        if (next == scratch.size() || scratch[next] != k) return false;
        ++next;
    }
    return next == scratch.size();
}

// Cuts out of the dirty boxes what cannot have changed: pixels that an op left as it was
// sets whatever lay under it, with the same ops above it in both frames (a cloud passing
// behind a sign). `twin` holds, for each op of `now` left as it was, its index in `before`.
void leaveOutUnchanged(const DrawList& before, const DrawList& now,
                       const std::vector<std::size_t>& twin, DirtyRects& dirty) {
    if (dirty.full() || dirty.empty()) return;
    // Worked from the back: the boxes keep their order, which later merges follow.
    std::vector<PixelRect> work(dirty.rects().rbegin(), dirty.rects().rend()), kept;
    std::vector<std::size_t> scratch;
    bool cut = false;
    // A cut leaves up to four pieces, each looked at again: a few rounds at most.
    std::size_t looks = 4 * work.size() + 16;
    while (!work.empty()) {
        const PixelRect r = work.back();
        work.pop_back();
        PixelRect hidden;
        if (looks > 0) {
            --looks;
            // Down from the top to the first op that hides some of r.
            for (std::size_t i = now.ops.size(); i-- > 0;) {
                const DrawOp& op = now.ops[i];
                if (!op.bounds.intersects(r)) continue;
                if (twin[i] == kChanged) break;
                const PixelRect solid = solidPart(op).intersect(r);
                if (solid.empty()) continue;
                if (sameAbove(before, now, twin, i, solid, scratch)) hidden = solid;
                break;
            }
        }
        if (hidden.empty()) {
            kept.push_back(r);
            continue;
        }
        // What of r lies outside: above, below, then left and right of the hidden part.
        PixelRect pieces[4];
        int n = 0;
        if (r.y0 < hidden.y0) pieces[n++] = {r.x0, r.y0, r.x1, hidden.y0};
        if (r.y1 > hidden.y1) pieces[n++] = {r.x0, hidden.y1, r.x1, r.y1};
        if (r.x0 < hidden.x0) pieces[n++] = {r.x0, hidden.y0, hidden.x0, hidden.y1};
        if (r.x1 > hidden.x1) pieces[n++] = {hidden.x1, hidden.y0, r.x1, hidden.y1};
        // Each piece is one more pass over the draw list.
        if (n > 1 && hidden.area() <= (n - 1) * DirtyRects::kPassCost) {
            kept.push_back(r);
            continue;
        }
        for (int k = n; k-- > 0;) work.push_back(pieces[k]);
        cut = true;
    }
    if (cut) dirty.replace(kept);
}

}  // namespace

void diffDrawLists(const DrawList& before, const DrawList& now, DirtyRects& dirty) {
    // The old ops by the object and place that drew them (the first of equal ones): an
    // open-addressed table kept from frame to frame, no map to allocate.
    struct Slot {
        std::uint64_t serial;
        std::uint32_t ordinal;
        std::size_t index;  // kChanged: empty
    };
    static thread_local std::vector<Slot> old;
    std::size_t size = 16;
    while (size < before.ops.size() * 2) size *= 2;
    old.assign(size, Slot{0, 0, kChanged});
    const auto slotOf = [&](std::uint64_t serial, std::uint32_t ordinal) {
        std::size_t at = static_cast<std::size_t>((serial * 0x9e3779b97f4a7c15ull) ^ ordinal);
        for (at &= size - 1;; at = (at + 1) & (size - 1)) {
            const Slot& slot = old[at];
            if (slot.index == kChanged || (slot.serial == serial && slot.ordinal == ordinal)) {
                return at;
            }
        }
    };
    for (std::size_t i = 0; i < before.ops.size(); ++i) {
        Slot& slot = old[slotOf(before.ops[i].serial, before.ops[i].ordinal)];
        if (slot.index == kChanged) slot = {before.ops[i].serial, before.ops[i].ordinal, i};
    }
    const auto find = [&](const DrawOp& op) -> const Slot* {
        const Slot& slot = old[slotOf(op.serial, op.ordinal)];
        return slot.index == kChanged ? nullptr : &slot;
    };
    std::vector<bool> matched(before.ops.size(), false);
    std::vector<std::size_t> twin(now.ops.size(), kChanged);
    auto touchIn = [&](const DrawOp& op, const DrawList& list) {
        if (op.outside) dirty.markFull();
        if (op.coverCount == 0) {
            dirty.add(op.bounds);
            return;
        }
        for (std::uint32_t i = 0; i < op.coverCount; ++i) {
            dirty.add(list.cover[op.firstCover + i].intersect(op.bounds));
        }
    };

    std::size_t latest = 0;  // the furthest old op met so far, plus one
    for (std::size_t index = 0; index < now.ops.size(); ++index) {
        const DrawOp& op = now.ops[index];
        if (dirty.full()) return;
        const Slot* it = find(op);
        if (!it) {
            touchIn(op, now);
            continue;
        }
        const DrawOp& was = before.ops[it->index];
        matched[it->index] = true;
        if (shiftedCopy(was, op)) {
            const int dx = static_cast<int>(op.dst.x - was.dst.x);
            const int dy = static_cast<int>(op.dst.y - was.dst.y);
            const bool inOrder = it->index + 1 >= latest;
            if (dx == 0 && dy == 0 && inOrder) twin[index] = it->index;
            if (dx != 0 || dy != 0) {
                const PixelRect both = op.bounds.unite(was.bounds);
                const int left = static_cast<int>(op.dst.x), top = static_cast<int>(op.dst.y);
                for (const PixelRect& r : selfDifference(op, dx, dy)) {
                    dirty.add(PixelRect{r.x0 + left, r.y0 + top, r.x1 + left, r.y1 + top}.intersect(
                        both));
                }
            }
            if (!inOrder) touchIn(op, now);
        } else if (!op.samePicture(was, now.vertices, before.vertices)) {
            touchIn(was, before);
            touchIn(op, now);
        } else if (it->index + 1 < latest) {
            touchIn(op, now);  // drawn in another order: it may cover or be covered anew
        } else {
            twin[index] = it->index;
        }
        latest = std::max(latest, it->index + 1);
    }
    for (std::size_t i = 0; i < before.ops.size() && !dirty.full(); ++i) {
        if (!matched[i]) touchIn(before.ops[i], before);
    }
    leaveOutUnchanged(before, now, twin, dirty);
}

SdlLayerPool::~SdlLayerPool() {
    clear();
}

// The size must match exactly, because endLayer() copies the whole texture and not a part of it.
// Pictures in use are passed over, so nested layers get one each. On failure null is returned, and
// beginLayer() then refuses the layer.
SDL_Texture* SdlLayerPool::acquire(SDL_Renderer* renderer, int width, int height) {
    for (Entry& e : entries_) {
        if (!e.inUse && e.width == width && e.height == height) {
            e.inUse = true;
            return e.texture;
        }
    }
    // A free picture of another size is left from a window of another size.
    std::erase_if(entries_, [](const Entry& e) {
        if (e.inUse) return false;
        SDL_DestroyTexture(e.texture);
        return true;
    });
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       width, height);
    if (!t) {
        logLine(std::string("no off-screen layer (") + SDL_GetError() + "): drawn straight");
        return nullptr;
    }
    entries_.push_back({t, width, height, true});
    return t;
}

// The texture stays in the pool for the next layer of its size; a texture the pool does not hold
// is ignored.
void SdlLayerPool::release(SDL_Texture* texture) {
    for (Entry& e : entries_) {
        if (e.texture == texture) e.inUse = false;
    }
}

// There is one scratch texture, shared by all who ask, and it only grows. It keeps the pixels of
// its last use, so the user must clear what it needs. Growing destroys the old texture, so a
// pointer from an earlier call must not be kept. A first request for 100 by 40 makes 125 by 50,
// and 120 by 45 then reuses it.
SDL_Texture* SdlLayerPool::scratch(SDL_Renderer* renderer, int width, int height) {
    if (scratch_.texture && scratch_.width >= width && scratch_.height >= height) {
        return scratch_.texture;
    }
    // Grown a little past the need, so a shape that sways does not make one a frame.
    const int w = std::max(width + width / 4, scratch_.width);
    const int h = std::max(height + height / 4, scratch_.height);
    if (scratch_.texture) SDL_DestroyTexture(scratch_.texture);
    scratch_ = {
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h), w, h,
        false};
    // After a failure the recorded size is dropped too, so the next call tries again instead of
    // returning null as a fit.
    if (!scratch_.texture) scratch_ = {};
    return scratch_.texture;
}

SDL_Texture* SdlLayerPool::writableScratch(SDL_Renderer* renderer, int width, int height) {
    if (writable_.texture && writable_.width >= width && writable_.height >= height) {
        return writable_.texture;
    }
    const int w = std::max(width + width / 4, writable_.width);
    const int h = std::max(height + height / 4, writable_.height);
    if (writable_.texture) SDL_DestroyTexture(writable_.texture);
    writable_ = {
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h), w,
        h, false};
    if (!writable_.texture) writable_ = {};
    return writable_.texture;
}

SdlLayerPool::Scaled* SdlLayerPool::scaled(SDL_Renderer* renderer, const SdlTexture& picture,
                                           const SDL_Rect& part, int width, int height, int flip) {
    SDL_Surface* source = picture.surface();
    if (!source || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    if (flip != 0 && (width != part.w || height != part.h || SDL_MUSTLOCK(source) ||
                      source->format->BytesPerPixel != 4)) {
        return nullptr;
    }
    for (ScaledEntry& e : scaled_) {
        if (e.picture == picture.serial() && e.width == width && e.height == height &&
            e.flip == flip && e.part.x == part.x && e.part.y == part.y && e.part.w == part.w &&
            e.part.h == part.h) {
            e.lastFrame = frame_;
            return e.scaled.get();
        }
    }
    SDL_Surface* made =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format);
    if (!made) return nullptr;
    if (flip != 0) {
        // Turned over texel for texel, as SDL's flipped copy at its own size puts them.
        for (int y = 0; y < height; ++y) {
            const int from = part.y + ((flip & SDL_FLIP_VERTICAL) ? height - 1 - y : y);
            const auto* in = reinterpret_cast<const std::uint32_t*>(
                                 static_cast<const Uint8*>(source->pixels) +
                                 static_cast<std::ptrdiff_t>(from) * source->pitch) +
                             part.x;
            auto* out = reinterpret_cast<std::uint32_t*>(
                static_cast<Uint8*>(made->pixels) + static_cast<std::ptrdiff_t>(y) * made->pitch);
            if (flip & SDL_FLIP_HORIZONTAL) {
                std::reverse_copy(in, in + width, out);
            } else {
                std::copy(in, in + width, out);
            }
        }
    } else if (SDL_Rect from = part; SDL_SoftStretchLinear(source, &from, made, nullptr) != 0) {
        SDL_FreeSurface(made);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, made);
    const PixelRect opaque = largestOpaqueBox(made, 0, 0, width, height);
    if (!texture) {
        SDL_FreeSurface(made);
        return nullptr;
    }
    auto entry = std::make_unique<Scaled>();
    entry->texture = texture;
    entry->opaque = opaque;
    // Kept for the frames put together in memory.
    if (made->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(made)) {
        entry->pixels = made;
    } else {
        SDL_FreeSurface(made);
    }
    scaledBytes_ += static_cast<std::size_t>(width) * height * (entry->pixels ? 8 : 4);
    scaled_.push_back({picture.serial(), part, width, height, flip, frame_, std::move(entry)});
    return scaled_.back().scaled.get();
}

void SdlLayerPool::endFrame() {
    ++frame_;
    // Pictures of a zoom in progress are drawn once each; those of a still screen every frame.
    constexpr std::uint64_t kKeepFrames = 30;
    constexpr std::size_t kBudgetBytes = 48u << 20;
    std::erase_if(scaled_, [&](ScaledEntry& e) {
        const bool old = frame_ - e.lastFrame > kKeepFrames ||
                         (scaledBytes_ > kBudgetBytes && frame_ - e.lastFrame > 1);
        if (!old) return false;
        scaledBytes_ -= static_cast<std::size_t>(e.width) * e.height * (e.scaled->pixels ? 8 : 4);
        SDL_DestroyTexture(e.scaled->texture);
        if (e.scaled->pixels) SDL_FreeSurface(e.scaled->pixels);
        return true;
    });
}

void SdlLayerPool::clear() {
    for (ScaledEntry& e : scaled_) {
        SDL_DestroyTexture(e.scaled->texture);
        if (e.scaled->pixels) SDL_FreeSurface(e.scaled->pixels);
    }
    scaled_.clear();
    scaledBytes_ = 0;
    for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    if (scratch_.texture) SDL_DestroyTexture(scratch_.texture);
    scratch_ = {};
    if (writable_.texture) SDL_DestroyTexture(writable_.texture);
    writable_ = {};
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, Resources& resources, const Letterbox& box,
                       double nowMs, SdlLayerPool* layers)
    : renderer_(renderer), resources_(resources), box_(box), nowMs_(nowMs), layers_(layers) {
    // window_ is all that the current target shows, in stage units; visible_ is that area cut by
    // the clips pushed so far.
    visible_ = window_ = box.visibleBounds();
    // SDL's software renderer already blits same-size copies; its filter choice only moves
    // the rounding of copies at half pixels, so the pictures stay as they were there.
    SDL_RendererInfo info{};
    software_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    nearestUnscaled_ = !software_;
}

SdlPainter::~SdlPainter() {
    // A layer left open by a throw: its pictures go back, the caller's target returns.
    while (!saved_.empty()) {
        // The current target is the innermost open layer, so it must be released before the target
        // is switched back.
        if (layers_) layers_->release(SDL_GetRenderTarget(renderer_));
        SDL_SetRenderTarget(renderer_, saved_.back().texture);
        saved_.pop_back();
    }
    // The clip belongs to the renderer and would outlast this painter.
    if (!clips_.empty() || SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// No value means no clip, while a rectangle of zero size lets nothing through. The edges are
// rounded, not the size, so two clips that share a stage edge also share the pixel edge: 10.4 to
// 20.6 becomes x = 10 with a width of 11.
std::optional<SDL_Rect> SdlPainter::clipPixels() const {
    if (clips_.empty()) return std::nullopt;
    const Bounds& c = clips_.back();
    const Point p0 = toWindow({c.xMin, c.yMin});
    const Point p1 = toWindow({c.xMax, c.yMax});
    const int x0 = static_cast<int>(std::lround(p0.x)), y0 = static_cast<int>(std::lround(p0.y));
    const int x1 = static_cast<int>(std::lround(p1.x)), y1 = static_cast<int>(std::lround(p1.y));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// activeClip_ mirrors what was last set here; replay() uses it to skip repeated calls and
// executeScratch() to put the clip back.
void SdlPainter::setClipRect(const std::optional<SDL_Rect>& rect) {
    activeClip_ = rect;
    SDL_RenderSetClipRect(renderer_, rect ? &*rect : nullptr);
}

void SdlPainter::applyClip() {
    if (recording_) return;  // each op carries its clip
    setClipRect(clipPixels());
}

void SdlPainter::pushClip(const Bounds& stageBox) {
    // A stored clip is already cut by those around it, so the last one alone is the clip in force
    // and popping it restores the outer one.
    const Bounds inner = intersection(clips_.empty() ? window_ : clips_.back(), stageBox);
    clips_.push_back(inner);
    visible_ = intersection(window_, inner);
    applyClip();
}

void SdlPainter::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    visible_ = clips_.empty() ? window_ : intersection(window_, clips_.back());
    applyClip();
}

// Sends the drawing that follows into an off-screen picture of w by h stage units, with its origin
// at the top left. True must be answered by one endLayer(). False leaves the target and the clips
// as they were, and no endLayer() is due.
bool SdlPainter::beginLayer(float w, float h) {
    if (recording_) {
        // No kind of op stands for a layer, so a recording that meets one is marked incomplete.
        recording_->complete = false;
        return false;
    }
    if (!layers_ || w <= 0 || h <= 0) return false;
    // Sized in window pixels, so a layer shown at rest is copied one to one. A very small layer
    // still gets one pixel, as a texture cannot have a size of zero.
    const int pw = std::max(1, static_cast<int>(std::lround(w * box_.scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * box_.scale)));
    SDL_Texture* layer = layers_->acquire(renderer_, pw, ph);
    if (!layer) return false;
    // Must come before the target is switched, since the target to return to is read here.
    saved_.push_back({SDL_GetRenderTarget(renderer_), box_, visible_, clips_});
    if (SDL_SetRenderTarget(renderer_, layer) != 0) {
        saved_.pop_back();
        layers_->release(layer);
        return false;
    }
    current_ = nullptr;
    started_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The layer starts as opaque black, not clear, so where nothing is drawn it still covers what
    // lies below when it is copied back.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    box_ = computeLetterbox(pw, ph, w, h);
    // Rounding to whole pixels can alter the proportions a little, and the letterbox would answer
    // with a margin; the layer's origin has to stay at pixel 0,0.
    box_.offsetX = box_.offsetY = 0;
    visible_ = window_ = {0, 0, w, h};
    clips_.clear();
    return true;
}

// Returns to the target saved by beginLayer(), with its box and clips, and then draws the finished
// layer there through `world`. Without an open layer it does nothing.
void SdlPainter::endLayer(const Matrix& world, float alpha) {
    if (saved_.empty()) return;
    SDL_Texture* layer = SDL_GetRenderTarget(renderer_);
    // The layer's size in stage units, read before window_ goes back to the outer target's.
    const float w = window_.xMax, h = window_.yMax;
    Target back = std::move(saved_.back());
    saved_.pop_back();
    SDL_SetRenderTarget(renderer_, back.texture);
    current_ = nullptr;
    started_ = false;
    box_ = back.box;
    window_ = back.box.visibleBounds();
    visible_ = back.visible;
    clips_ = std::move(back.clips);
    applyClip();

    const Uint8 a = Color::byte(alpha);
    // An alpha that comes to 0 as a byte skips the copy only; the layer is still released below.
    if (layer && a > 0) {
        // Pooled textures keep the state of their last use, so blend and modulation are set anew.
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(layer, 255, 255, 255);
        SDL_SetTextureAlphaMod(layer, a);
        if (world.axisAligned() && world.a > 0 && world.d > 0) {
            const Point p0 = toWindow(world.apply({0, 0}));
            const Point p1 = toWindow(world.apply({w, h}));
            SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
            if (world.a == 1 && world.d == 1) {
                // At rest size: on whole pixels, so the copy is exact.
                dst.x = std::round(dst.x);
                dst.y = std::round(dst.y);
                int tw = 0, th = 0;
                SDL_QueryTexture(layer, nullptr, nullptr, &tw, &th);
                dst.w = static_cast<float>(tw);
                dst.h = static_cast<float>(th);
            }
            SDL_RenderCopyF(renderer_, layer, nullptr, &dst);
        } else {
            // SDL_RenderGeometry takes its alpha from the vertices and ignores the texture's
            // modulation, so the layer's opacity has to be in the vertex colour.
            const SDL_Color c{255, 255, 255, a};
            const Point corners[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}),
                                      world.apply({0, h})};
            const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) {
                const Point p = toWindow(corners[i]);
                v[i].position = {p.x, p.y};
                v[i].color = c;
                v[i].tex_coord = uv[i];
            }
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, layer, v, 4, indices, 6);
        }
        ++drawCalls_;
    }
    if (layers_ && layer) layers_->release(layer);
}

// Called before each op is drawn, with null for drawing without a texture. started_ keeps the
// first draw on a target from flushing an empty batch.
void SdlPainter::use(SDL_Texture* native) {
    // A batch ends where the texture changes: Mesa re-sends a batch's whole vertex array
    // for each of its draws, so long batches only pay when one texture runs through them.
    if (native != current_ && started_) SDL_RenderFlush(renderer_);
    current_ = native;
    started_ = true;
}

void SdlPainter::drawTree(Group& root) {
    DrawState state;
    state.world = root.localMatrix();
    state.alpha = root.alpha();
    state.tint = root.tint();
    if (root.visible() && root.alpha() > 0) root.drawSelf(*this, state);
}

void SdlPainter::drawTexture(const Texture& texture, const TextureRegion& region,
                             const Matrix& world, float w, float h, Color color, BlendMode blend) {
    const auto& t = static_cast<const SdlTexture&>(texture);
    if (color.a <= 0) return;
    const SdlTexture::Bound bound = t.bind(renderer_);
    SDL_Texture* native = bound.native;
    if (!native) return;
    pendingCover_.clear();
    if (recording_ && region.width > 0 && region.height > 0) {
        // Where the picture's ink lands: a texel wider each way for filtering.
        const PixelRect part{static_cast<int>(region.x), static_cast<int>(region.y),
                             static_cast<int>(region.x + region.width),
                             static_cast<int>(region.y + region.height)};
        const float sx = w / region.width, sy = h / region.height;
        for (const PixelRect& ink : t.coverage()) {
            const PixelRect r = ink.intersect(part);
            if (r.empty()) continue;
            const float u0 = (static_cast<float>(r.x0 - part.x0) - 1) * sx;
            const float v0 = (static_cast<float>(r.y0 - part.y0) - 1) * sy;
            const float u1 = (static_cast<float>(r.x1 - part.x0) + 1) * sx;
            const float v1 = (static_cast<float>(r.y1 - part.y0) + 1) * sy;
            const Point c[4] = {toWindow(world.apply({u0, v0})), toWindow(world.apply({u1, v0})),
                                toWindow(world.apply({u1, v1})), toWindow(world.apply({u0, v1}))};
            float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
            for (const Point& p : c) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            pendingCover_.push_back(pixelsAround(x0, y0, x1, y1));
        }
        // Too many pieces cost more to follow than they spare.
        constexpr std::size_t kMaxPieces = 40;
        if (pendingCover_.size() > kMaxPieces) pendingCover_.clear();
    }
    if (world.axisAligned() && world.a != 0 && world.d != 0) {
        const SDL_Color c = sdlColor(color);
        const Point p0 = toWindow(world.apply({0, 0}));
        const Point p1 = toWindow(world.apply({w, h}));
        DrawOp op;
        op.kind = DrawOp::Kind::Copy;
        op.native = native;
        op.state = bound.state;
        op.picture = t.serial();
        op.byContent = true;
        op.src = {bound.x + static_cast<int>(region.x), bound.y + static_cast<int>(region.y),
                  static_cast<int>(region.width), static_cast<int>(region.height)};
        op.dst = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x),
                  std::abs(p1.y - p0.y)};
        if (software_) {
            // SDL's software renderer copies to the whole pixels the rectangle truncates to:
            // positions that truncate alike are the same picture.
            op.dst = {std::trunc(op.dst.x), std::trunc(op.dst.y), std::trunc(op.dst.w),
                      std::trunc(op.dst.h)};
        }
        // An opaque picture at full opacity covers what is below: no blending. A copy at its
        // own size needs no filtering either.
        const bool cover = blend == BlendMode::Normal && c.a == 255 && t.opaque();
        const bool unscaled = nearestUnscaled_ &&
                              std::abs(op.dst.w - static_cast<float>(op.src.w)) < 0.01f &&
                              std::abs(op.dst.h - static_cast<float>(op.src.h)) < 0.01f;
        op.color = c;
        op.blend = cover ? SDL_BLENDMODE_NONE : sdlBlend(blend);
        op.scale = unscaled ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        op.flip = (world.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (world.d < 0 ? SDL_FLIP_VERTICAL : 0);
        op.bounds = pixelsAround(op.dst.x, op.dst.y, op.dst.x + op.dst.w, op.dst.y + op.dst.h);
        op.wholeOnly = software_ && (op.flip != 0 || op.dst.w != static_cast<float>(op.src.w) ||
                                     op.dst.h != static_cast<float>(op.src.h));
        const bool resized =
            op.dst.w != static_cast<float>(op.src.w) || op.dst.h != static_cast<float>(op.src.h);
        if (op.wholeOnly && (op.flip == 0 || !resized) && layers_) {
            // Scaled or turned over once and kept: a plain copy from then on, cheaper (SDL
            // turns a picture over through a new one each time) and cut alike by any clip.
            const SDL_Rect part{static_cast<int>(region.x), static_cast<int>(region.y),
                                static_cast<int>(region.width), static_cast<int>(region.height)};
            if (auto* scaled = layers_->scaled(renderer_, t, part, static_cast<int>(op.dst.w),
                                               static_cast<int>(op.dst.h), op.flip)) {
                op.flip = 0;
                op.native = scaled->texture;
                op.state = &scaled->state;
                op.byContent = false;  // the scaled copy stands for the part it was made of
                op.src = {0, 0, static_cast<int>(op.dst.w), static_cast<int>(op.dst.h)};
                op.wholeOnly = false;
                op.opaqueSrc = scaled->opaque;
                op.texels = scaled->pixels;
            }
        }
        SDL_Surface* own = t.surface();
        op.exactCopy = software_ && op.byContent && op.flip == 0 && !op.wholeOnly &&
                       op.dst.w == static_cast<float>(op.src.w) &&
                       op.dst.h == static_cast<float>(op.src.h) && own &&
                       own->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(own);
        if (op.exactCopy) {
            op.texels = own;
            op.texelX = bound.x;
            op.texelY = bound.y;
        }
        submit(op, nullptr, 0);
        return;
    }
    const float u0 = region.x / t.width(), v0 = region.y / t.height();
    const float u1 = (region.x + region.width) / t.width();
    const float v1 = (region.y + region.height) / t.height();
    const Vertex tl{world.apply({0, 0}), color, {u0, v0}};
    const Vertex tr{world.apply({w, 0}), color, {u1, v0}};
    const Vertex bl{world.apply({0, h}), color, {u0, v1}};
    const Vertex br{world.apply({w, h}), color, {u1, v1}};
    const Vertex quad[6] = {tl, tr, br, tl, br, bl};
    drawTriangles(quad, 6, &texture, blend);
}

void SdlPainter::fillRect(const Matrix& world, float w, float h, Color color, BlendMode blend) {
    if (color.a <= 0) return;
    if (world.axisAligned()) {
        const Point p0 = toWindow(world.apply({0, 0}));
        const Point p1 = toWindow(world.apply({w, h}));
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.byContent = true;
        op.color = sdlColor(color);
        op.dst = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x),
                  std::abs(p1.y - p0.y)};
        op.blend =
            op.color.a == 255 && blend == BlendMode::Normal ? SDL_BLENDMODE_NONE : sdlBlend(blend);
        op.bounds = pixelsAround(op.dst.x, op.dst.y, op.dst.x + op.dst.w, op.dst.y + op.dst.h);
        submit(op, nullptr, 0);
        return;
    }
    const Vertex tl{world.apply({0, 0}), color, {}};
    const Vertex tr{world.apply({w, 0}), color, {}};
    const Vertex bl{world.apply({0, h}), color, {}};
    const Vertex br{world.apply({w, h}), color, {}};
    const Vertex quad[6] = {tl, tr, br, tl, br, bl};
    drawTriangles(quad, 6, nullptr, blend);
}

void SdlPainter::drawTriangles(const Vertex* vertices, int count, const Texture* texture,
                               BlendMode blend) {
    if (count < 3) return;
    if (texture && blend == BlendMode::Normal && scratchGeometry_ && software_ && layers_ &&
        drawThroughScratch(vertices, count, *texture)) {
        return;
    }
    DrawOp op;
    op.kind = DrawOp::Kind::Geometry;
    op.blend = sdlBlend(blend);
    op.byContent = true;
    // uv of the picture to uv of the native texture (an atlas page holds many pictures).
    float su = 1, sv = 1, ou = 0, ov = 0;
    if (texture) {
        const auto& t = static_cast<const SdlTexture&>(*texture);
        const SdlTexture::Bound bound = t.bind(renderer_);
        if (!bound.native) return;
        op.native = bound.native;
        op.state = bound.state;
        op.picture = t.serial();
        if (bound.width != t.width() || bound.height != t.height()) {
            su = static_cast<float>(t.width()) / bound.width;
            sv = static_cast<float>(t.height()) / bound.height;
            ou = static_cast<float>(bound.x) / bound.width;
            ov = static_cast<float>(bound.y) / bound.height;
        }
    }
    // Kept from call to call: the list copies what it records.
    static thread_local std::vector<SDL_Vertex> v;
    v.resize(static_cast<std::size_t>(count));
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // A shape's vertices mostly share one colour: converted once.
    Color last = vertices[0].color;
    SDL_Color lastSdl = sdlColor(last);
    for (int i = 0; i < count; ++i) {
        const Point p = toWindow(vertices[i].position);
        v[i].position = {p.x, p.y};
        if (!(vertices[i].color == last)) {
            last = vertices[i].color;
            lastSdl = sdlColor(last);
        }
        v[i].color = lastSdl;
        v[i].tex_coord = {ou + vertices[i].uv.x * su, ov + vertices[i].uv.y * sv};
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    op.bounds = pixelsAround(x0, y0, x1, y1);
    if (software_ && snappable(v.data(), count)) {
        op.snapped = true;
        if (texture) {
            const auto& t = static_cast<const SdlTexture&>(*texture);
            const SdlTexture::Bound bound = t.bind(renderer_);
            op.textureWidth = bound.width;
            op.textureHeight = bound.height;
            op.picture = t.serial();
        }
    }
    submit(op, v.data(), count);
}

// Must come before the object's draw calls. Serial and ordinal together name an op from one
// recording to the next, which works as long as an object issues its ops in the same order.
void SdlPainter::beginObject(const DisplayObject& object) {
    objectSerial_ = object.serial();
    objectRevision_ = object.revision();
    objectOrdinal_ = 0;
}

void SdlPainter::submit(DrawOp& op, const SDL_Vertex* vertices, int count) {
    op.vertexCount = static_cast<std::uint32_t>(count);
    if (!recording_) {
        execute(op, vertices);
        return;
    }
    op.serial = objectSerial_;
    op.revision = objectRevision_;
    op.ordinal = objectOrdinal_++;
    if (const auto clip = clipPixels()) {
        op.clipped = true;
        op.clip = *clip;
        op.bounds = op.bounds.intersect(toPixelRect(*clip));
    }
    const PixelRect target{0, 0, box_.windowWidth, box_.windowHeight};
    op.outside = !op.bounds.empty() && (op.bounds.x0 < 0 || op.bounds.y0 < 0 ||
                                        op.bounds.x1 > target.x1 || op.bounds.y1 > target.y1);
    op.bounds = op.bounds.intersect(target);
    if (op.bounds.empty() && !op.outside) {
        pendingCover_.clear();  // lands nowhere: its ink is not the next draw's
        return;
    }
    op.firstVertex = static_cast<std::uint32_t>(recording_->vertices.size());
    op.firstCover = static_cast<std::uint32_t>(recording_->cover.size());
    op.coverCount = 0;
    if (op.blend != SDL_BLENDMODE_NONE) {
        // Textured ops only: the picture's ink was worked out by drawTexture.
        if (op.native) {
            recording_->cover.insert(recording_->cover.end(), pendingCover_.begin(),
                                     pendingCover_.end());
            op.coverCount = static_cast<std::uint32_t>(pendingCover_.size());
        }
    }
    pendingCover_.clear();
    recording_->vertices.insert(recording_->vertices.end(), vertices, vertices + count);
    recording_->ops.push_back(op);
}

// Draws one op under the clip already set on the renderer. op.clip is not looked at here: replay()
// has to set it beforehand.
void SdlPainter::execute(const DrawOp& op, const SDL_Vertex* vertices, const PixelRect* cover) {
    switch (op.kind) {
        case DrawOp::Kind::Copy: {
            use(op.native);
            prepare(*op.state, op.native, op.color, static_cast<SDL_BlendMode>(op.blend),
                    static_cast<SDL_ScaleMode>(op.scale));
            ++drawCalls_;
            if (op.flip == 0) {
                SDL_RenderCopyF(renderer_, op.native, &op.src, &op.dst);
            } else {
                SDL_RenderCopyExF(renderer_, op.native, &op.src, &op.dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(op.flip));
            }
            break;
        }
        case DrawOp::Kind::Fill:
            use(nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(op.blend));
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(renderer_, &op.dst);
            ++drawCalls_;
            break;
        case DrawOp::Kind::Geometry:
            if (op.native) {
                use(op.native);
                // Colours ride on the vertices.
                prepare(*op.state, op.native, {255, 255, 255, 255},
                        static_cast<SDL_BlendMode>(op.blend));
            } else {
                use(nullptr);
                SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(op.blend));
            }
            SDL_RenderGeometry(renderer_, op.native, vertices, static_cast<int>(op.vertexCount),
                               nullptr, 0);
            // The software renderer tints the texture itself with the vertex colours and
            // leaves it so: the next draw of the texture (an atlas page others share) must set
            // its own.
            if (op.state) op.state->modStale = true;
            ++drawCalls_;
            break;
        case DrawOp::Kind::ScratchGeometry:
            executeScratch(op, vertices, cover);
            break;
    }
}

namespace {

bool untinted(const SDL_Color& c) {
    return (c.r & c.g & c.b & c.a) == 255;
}

// What lies under the last op that paints every pixel of the area opaquely is covered: the
// drawing starts there (an opaque backdrop hides the black under it). `covered` false: from
// the first op, over black.
std::size_t firstDrawn(const DrawList& list, const PixelRect& area, bool& covered) {
    for (std::size_t i = list.ops.size(); i-- > 0;) {
        if (coversOpaquely(list.ops[i], area)) {
            covered = true;
            return i;
        }
    }
    covered = false;
    return 0;
}

// Where the op is drawn within the area: its clip, and for a blended copy only its ink. A
// blended copy leaves the pixels under its clear texels as they were, and one copied texel
// for texel does not depend on where a clip cuts it (a strip of clouds crossing a box most
// of it clear).
PixelRect drawnPart(const DrawList& list, const DrawOp& op, const PixelRect& area) {
    PixelRect inner = op.clipped ? toPixelRect(op.clip).intersect(area) : area;
    if (op.kind == DrawOp::Kind::Copy && op.coverCount > 0 && !op.wholeOnly &&
        op.blend == SDL_BLENDMODE_BLEND) {
        PixelRect ink;
        for (std::uint32_t c = 0; c < op.coverCount; ++c) {
            ink = ink.unite(list.cover[op.firstCover + c].intersect(inner));
        }
        inner = ink;
    }
    return inner;
}

// The texels of a copy within its picture's own pixels.
bool texelsHold(const DrawOp& op) {
    const int x = op.src.x - op.texelX, y = op.src.y - op.texelY;
    return x >= 0 && y >= 0 && x + op.src.w <= op.texels->w && y + op.src.h <= op.texels->h;
}

// The corners as SDL's software renderer takes them.
void snapCorners(const DrawOp& op, const SDL_Vertex* vertices, std::vector<SnappedCorner>& out) {
    out.resize(op.vertexCount);
    for (std::uint32_t i = 0; i < op.vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        out[i] = {static_cast<int>(v.position.x), static_cast<int>(v.position.y),
                  static_cast<int>(v.tex_coord.x * static_cast<float>(op.textureWidth)),
                  static_cast<int>(v.tex_coord.y * static_cast<float>(op.textureHeight))};
    }
}

TexelSource texelSource(const DrawOp& op) {
    const SDL_Surface* own = op.texels;
    return {static_cast<const std::uint32_t*>(own->pixels),
            own->pitch / 4,
            op.texelX,
            op.texelY,
            own->w,
            own->h};
}

}  // namespace

void SdlPainter::replay(const DrawList& list, const PixelRect& area) {
    const SDL_Rect limit{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
    bool covered = false;
    const std::size_t first = firstDrawn(list, area, covered);
    use(nullptr);
    setClipRect(limit);
    if (!covered) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &limit);
    }
    for (std::size_t i = first; i < list.ops.size(); ++i) {
        const DrawOp& op = list.ops[i];
        if (!op.bounds.intersects(area)) continue;
        const PixelRect inner = drawnPart(list, op, area);
        if (inner.empty()) continue;
        const SDL_Rect clip{inner.x0, inner.y0, inner.x1 - inner.x0, inner.y1 - inner.y0};
        if (!activeClip_ || !sameRect(*activeClip_, clip)) setClipRect(clip);
        execute(op, list.vertices.data() + op.firstVertex,
                op.coverCount ? list.cover.data() + op.firstCover : nullptr);
    }
    setClipRect(std::nullopt);
}

bool SdlPainter::composeOwn(const DrawList& list, const PixelRect& area, std::uint32_t* out,
                            int pitch) {
    bool covered = false;
    const std::size_t first = firstDrawn(list, area, covered);
    // Every op first: one SDL alone draws leaves the whole area to it.
    for (std::size_t i = first; i < list.ops.size(); ++i) {
        const DrawOp& op = list.ops[i];
        if (!op.bounds.intersects(area)) continue;
        bool own = false;
        switch (op.kind) {
            case DrawOp::Kind::Copy:
                own = op.texels && op.flip == 0 && op.dst.w == static_cast<float>(op.src.w) &&
                      op.dst.h == static_cast<float>(op.src.h) && texelsHold(op) &&
                      (op.blend == SDL_BLENDMODE_BLEND ||
                       (op.blend == SDL_BLENDMODE_NONE && untinted(op.color)));
                break;
            case DrawOp::Kind::Fill:
                own = op.blend == SDL_BLENDMODE_NONE || op.blend == SDL_BLENDMODE_BLEND;
                break;
            case DrawOp::Kind::ScratchGeometry:
                own = op.snapped && op.texels && op.vertexCount % 3 == 0;
                if (own) {
                    snapCorners(op, list.vertices.data() + op.firstVertex, corners_);
                    const TexelSource source = texelSource(op);
                    for (std::uint32_t t = 0; own && t < op.vertexCount; t += 3) {
                        own = copiesTriangle(&corners_[t], source);
                    }
                }
                break;
            case DrawOp::Kind::Geometry:
                break;
        }
        if (!own) return false;
    }
    const auto row = [&](int x, int y) {
        return out + static_cast<std::ptrdiff_t>(y - area.y0) * pitch + (x - area.x0);
    };
    if (!covered) {
        for (int y = area.y0; y < area.y1; ++y)
            std::fill(row(area.x0, y), row(area.x1, y), 0xff000000u);
    }
    for (std::size_t i = first; i < list.ops.size(); ++i) {
        const DrawOp& op = list.ops[i];
        if (!op.bounds.intersects(area)) continue;
        const PixelRect inner = drawnPart(list, op, area);
        if (inner.empty()) continue;
        const SDL_Color& c = op.color;
        switch (op.kind) {
            case DrawOp::Kind::Copy: {
                const int left = static_cast<int>(op.dst.x), top = static_cast<int>(op.dst.y);
                const PixelRect d =
                    PixelRect{left, top, left + op.src.w, top + op.src.h}.intersect(inner);
                const SDL_Surface* own = op.texels;
                for (int y = d.y0; y < d.y1; ++y) {
                    const auto* src =
                        reinterpret_cast<const std::uint32_t*>(
                            static_cast<const Uint8*>(own->pixels) +
                            static_cast<std::ptrdiff_t>(op.src.y - op.texelY + y - top) *
                                own->pitch) +
                        (op.src.x - op.texelX + d.x0 - left);
                    std::uint32_t* dst = row(d.x0, y);
                    const int n = d.x1 - d.x0;
                    if (op.blend == SDL_BLENDMODE_NONE) {
                        std::copy(src, src + n, dst);
                    } else if (untinted(c)) {
                        argb::over(dst, src, n);
                    } else {
                        argb::overTinted(dst, src, n, c.r, c.g, c.b, c.a);
                    }
                }
                break;
            }
            case DrawOp::Kind::Fill: {
                const int left = static_cast<int>(op.dst.x), top = static_cast<int>(op.dst.y);
                const int w = std::max(static_cast<int>(op.dst.w), 1);
                const int h = std::max(static_cast<int>(op.dst.h), 1);
                const PixelRect d = PixelRect{left, top, left + w, top + h}.intersect(inner);
                const std::uint32_t argb = std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 |
                                           std::uint32_t{c.g} << 8 | c.b;
                for (int y = d.y0; y < d.y1; ++y) {
                    if (op.blend == SDL_BLENDMODE_NONE) {
                        std::fill(row(d.x0, y), row(d.x1, y), argb);
                    } else {
                        argb::fillOver(row(d.x0, y), d.x1 - d.x0, c.r, c.g, c.b, c.a);
                    }
                }
                break;
            }
            case DrawOp::Kind::ScratchGeometry: {
                // As executeScratch and copyScratch: the triangles over the ink within the
                // clip, into a clear picture, blended from there.
                const PixelRect moved{inner.x0 - op.src.x, inner.y0 - op.src.y, inner.x1 - op.src.x,
                                      inner.y1 - op.src.y};
                const PixelRect part = PixelRect{0, 0, op.src.w, op.src.h}.intersect(moved);
                if (part.empty()) break;
                const PixelRect* cover =
                    op.coverCount ? list.cover.data() + op.firstCover : nullptr;
                if (!cover || !inkPieces(cover, op.coverCount, op.src.x, op.src.y, part, pieces_)) {
                    pieces_.assign(1, part);
                }
                PixelRect used;
                for (const PixelRect& p : pieces_) used = used.unite(p);
                if (used.empty()) break;
                const int w = used.x1 - used.x0, h = used.y1 - used.y0;
                ownScratch_.assign(static_cast<std::size_t>(w) * h, 0u);
                snapCorners(op, list.vertices.data() + op.firstVertex, corners_);
                const TexelSource source = texelSource(op);
                const PixelArea target{ownScratch_.data(), w, used.x0, used.y0};
                for (const PixelRect& p : pieces_) {
                    for (std::uint32_t t = 0; t < op.vertexCount; t += 3) {
                        copyTriangle(&corners_[t], source, target, p);
                    }
                }
                for (int y = 0; y < h; ++y) {
                    argb::over(row(op.src.x + used.x0, op.src.y + used.y0 + y),
                               ownScratch_.data() + static_cast<std::size_t>(y) * w, w);
                }
                break;
            }
            case DrawOp::Kind::Geometry:
                break;
        }
    }
    return true;
}

bool SdlPainter::drawThroughScratch(const Vertex* vertices, int count, const Texture& texture) {
    // Untinted and opaque vertices only: SDL copies those without its per-pixel blitter.
    for (int i = 0; i < count; ++i) {
        const Color& c = vertices[i].color;
        if (Color::byte(c.r) != 255 || Color::byte(c.g) != 255 || Color::byte(c.b) != 255 ||
            Color::byte(c.a) != 255) {
            return false;
        }
    }
    const auto& t = static_cast<const SdlTexture&>(texture);
    const SdlTexture::Bound bound = t.bind(renderer_);
    if (!bound.native) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < count; ++i) {
        const Point p = toWindow(vertices[i].position);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Whole pixels, so the blit from the scratch lands on the same pixels the triangles would.
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    const int w = static_cast<int>(std::ceil(x1)) - left + 1;
    const int h = static_cast<int>(std::ceil(y1)) - top + 1;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
    if (!layers_->scratch(renderer_, w, h)) return false;

    float su = 1, sv = 1, ou = 0, ov = 0;
    if (bound.width != t.width() || bound.height != t.height()) {
        su = static_cast<float>(t.width()) / bound.width;
        sv = static_cast<float>(t.height()) / bound.height;
        ou = static_cast<float>(bound.x) / bound.width;
        ov = static_cast<float>(bound.y) / bound.height;
    }
    std::vector<SDL_Vertex> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Point p = toWindow(vertices[i].position);
        v[i].position = {p.x - static_cast<float>(left), p.y - static_cast<float>(top)};
        v[i].color = {255, 255, 255, 255};
        v[i].tex_coord = {ou + vertices[i].uv.x * su, ov + vertices[i].uv.y * sv};
    }
    DrawOp op;
    op.kind = DrawOp::Kind::ScratchGeometry;
    op.native = bound.native;
    op.state = bound.state;
    op.picture = t.serial();
    op.byContent = true;
    op.src = {left, top, w, h};
    op.blend = SDL_BLENDMODE_BLEND;
    op.bounds = {left, top, left + w, top + h};
    if (software_ && snappable(v.data(), count)) {
        op.snapped = true;
        op.textureWidth = bound.width;
        op.textureHeight = bound.height;
        op.picture = t.serial();
        SDL_Surface* own = t.surface();
        Uint32 format = 0;
        if (own && own->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(own) &&
            SDL_QueryTexture(bound.native, &format, nullptr, nullptr, nullptr) == 0 &&
            format == SDL_PIXELFORMAT_ARGB8888) {
            op.texels = own;
            op.texelX = bound.x;
            op.texelY = bound.y;
        }
    }
    submit(op, v.data(), count);
    return true;
}

void SdlPainter::executeScratch(const DrawOp& op, const SDL_Vertex* vertices,
                                const PixelRect* cover) {
    const int w = op.src.w, h = op.src.h;
    const std::optional<SDL_Rect> clip = activeClip_;
    // Only the part the clip lets through is drawn: the triangles' pixels do not depend on
    // where a clip cuts them.
    PixelRect part{0, 0, w, h};
    if (clip) {
        const PixelRect moved{clip->x - op.src.x, clip->y - op.src.y, clip->x + clip->w - op.src.x,
                              clip->y + clip->h - op.src.y};
        part = PixelRect{0, 0, w, h}.intersect(moved);
    }
    if (part.empty()) return;
    // Outside its ink the picture is clear and its blend leaves the target as it was: the
    // triangles, whose every pixel costs, are drawn only over the ink boxes within the part,
    // each pixel once, and only the box around them is cleared and blended.
    if (!cover || !inkPieces(cover, op.coverCount, op.src.x, op.src.y, part, pieces_)) {
        pieces_.assign(1, part);
    }
    PixelRect used;
    for (const PixelRect& p : pieces_) used = used.unite(p);
    if (used.empty()) return;
    const SDL_Rect box{used.x0, used.y0, used.x1 - used.x0, used.y1 - used.y0};
    if (copyScratch(op, vertices, used)) return;
    SDL_Texture* scratch = layers_ ? layers_->scratch(renderer_, w, h) : nullptr;
    if (!scratch) return;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, scratch) != 0) return;
    SDL_RenderSetClipRect(renderer_, &box);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &box);
    prepare(*op.state, op.native, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    for (const PixelRect& p : pieces_) {
        const SDL_Rect r{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_RenderGeometry(renderer_, op.native, vertices, static_cast<int>(op.vertexCount),
                           nullptr, 0);
    }
    op.state->modStale = true;

    SDL_SetRenderTarget(renderer_, target);
    current_ = nullptr;
    started_ = false;
    setClipRect(clip);
    SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
    const SDL_Rect dst{op.src.x + box.x, op.src.y + box.y, box.w, box.h};
    SDL_RenderCopy(renderer_, scratch, &box, &dst);
    ++drawCalls_;
}

bool SdlPainter::copyScratch(const DrawOp& op, const SDL_Vertex* vertices, const PixelRect& box) {
    if (!op.snapped || !op.texels || !layers_ || op.vertexCount % 3 != 0) return false;
    std::vector<SnappedCorner>& corners = corners_;
    snapCorners(op, vertices, corners);
    const TexelSource source = texelSource(op);
    for (std::uint32_t i = 0; i < op.vertexCount; i += 3) {
        if (!copiesTriangle(&corners[i], source)) return false;
    }
    SDL_Texture* scratch = layers_->writableScratch(renderer_, op.src.w, op.src.h);
    if (!scratch) return false;
    // A copy from the scratch may still wait in the renderer's queue.
    SDL_RenderFlush(renderer_);
    const SDL_Rect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch, &area, &pixels, &pitch) != 0) return false;
    const PixelArea target{static_cast<std::uint32_t*>(pixels), pitch / 4, box.x0, box.y0};
    for (int y = 0; y < area.h; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        std::fill(row, row + area.w, 0u);
    }
    for (const PixelRect& p : pieces_) {
        for (std::uint32_t i = 0; i < op.vertexCount; i += 3) {
            copyTriangle(&corners[i], source, target, p);
        }
    }
    SDL_UnlockTexture(scratch);
    current_ = nullptr;
    started_ = false;
    SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
    const SDL_Rect dst{op.src.x + area.x, op.src.y + area.y, area.w, area.h};
    SDL_RenderCopy(renderer_, scratch, &area, &dst);
    ++drawCalls_;
    return true;
}

}  // namespace engine
