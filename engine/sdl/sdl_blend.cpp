/*
 * Blends rows of 32-bit ARGB pixels in place with integer arithmetic, then tests the results bit
 * for bit against a live renderer. over weighs channels with a plain shift by 8, while overTinted
 * and fillOver divide by 255 exactly, so their rounding must not be mixed. The first two have an
 * SSE2 loop for groups of four pixels and a scalar loop for the remainder, and both loops have to
 * give identical numbers. sameAsRenderer runs one list of cases twice, through SDL into bands of a
 * target texture and through these functions in memory, so a new case belongs in both of its
 * loops.
 */
#include "engine/sdl/sdl_blend.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::argb {

namespace {

// x / 255 rounded down, for x up to 255 * 255.
inline std::uint32_t div255(std::uint32_t x) {
    // Exact without a division: 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 = 1, and the largest
    // input, 65025, gives 65280 >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

inline std::uint32_t overOne(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    // These two exits change the result, not just the speed. The shift below divides by 256, so at
    // alpha 0 a channel of 200 would fall to 199, and at alpha 255 a source channel of 255 would
    // become 254.
    if (a == 0) return d;
    if (a == 255) return s;
    // Each channel: (s * a >> 8) + (d * (255 - a) >> 8); the alpha's own with 255 for a.
    const std::uint32_t na = 255 - a;
    // Both products are shifted before they are added, so each loses its own fraction: white over
    // white at alpha 128 gives 127 + 126 = 253. The sum stays at or below 254 and cannot carry
    // into the neighbouring channel.
    const auto ch = [&](int shift, std::uint32_t k) {
        return ((((s >> shift) & 0xffu) * k) >> 8) + ((((d >> shift) & 0xffu) * na) >> 8);
    };
    return ch(24, 255) << 24 | ch(16, a) << 16 | ch(8, a) << 8 | ch(0, a);
}

}  // namespace

// Works in place on n pixels; the loads and stores are unaligned, so neither pointer needs 16-byte
// alignment. With n = 10 the vector loop takes pixels 0 to 7 and overOne the last two.
void over(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i ff = _mm_set1_epi16(0xff);
    // 255 in each pixel's alpha lane, 0 elsewhere: the alpha channel is weighed by 255.
    const __m128i alphaLane = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
    const __m128i keepLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i solid = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        // Four clear pixels leave dst as it is, so neither a load nor a store of it is needed.
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        __m128i out;
        if (_mm_movemask_epi8(solid) == 0xffff) {
            out = s;
        } else {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            // Each pixel's alpha in its four 16-bit lanes.
            const __m128i a16 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
            // Pixels 0 and 1 go to the low half and 2 and 3 to the high half, each with its alpha
            // repeated over four lanes to match the channels widened by the unpacks below.
            const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
            const auto half = [&](__m128i sx, __m128i dx, __m128i ax) {
                const __m128i sw = _mm_or_si128(_mm_and_si128(ax, keepLanes), alphaLane);
                // For values up to 255, xor with 0xff equals 255 - alpha. The products reach at
                // most 65025, which fits an unsigned 16-bit lane, hence the logical shifts.
                const __m128i dw = _mm_xor_si128(ax, ff);
                return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sx, sw), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dx, dw), 8));
            };
            const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
            const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
            out = _mm_packus_epi16(lo, hi);
            // A mixed group has been through the arithmetic as a whole, so its solid pixels are
            // put back from s and its clear ones from d, as the two exits of overOne do.
            out = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, out));
            out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) dst[i] = overOne(dst[i], src[i]);
}

// Tints and fades the source, premultiplies it by the faded alpha, then adds what remains of dst.
// No exit for clear pixels is needed: with exact division a faded alpha of 0 adds nothing and
// keeps d unchanged.
void overTinted(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint8_t r, std::uint8_t g,
                std::uint8_t b, std::uint8_t a) {
    int i = 0;
#ifdef __SSE2__
    // The same in 16-bit lanes, four pixels at once. Premultiplying by an alpha of 255 leaves
    // a channel as it is, so every pixel is premultiplied; x / 255 is exact below 2^16.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i ff = _mm_set1_epi16(0xff);
    // Lane order from the top is a, r, g, b, matching an ARGB pixel widened to 16 bits, so one
    // multiply fades the alpha and tints the colours.
    const __m128i tint = _mm_set_epi16(a, r, g, b, a, r, g, b);
    const __m128i alphaLane = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
    const __m128i keepLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // div255 in lanes; its largest intermediate, 65280, still fits 16 bits.
    const auto div = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    const auto half = [&](__m128i sx, __m128i dx) {
        const __m128i t = div(_mm_mullo_epi16(sx, tint));
        // Each pixel's faded alpha in its four lanes.
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)),
                                                  _MM_SHUFFLE(3, 3, 3, 3));
        // The alpha lane is multiplied by 255 and divided by it again, so the faded alpha itself
        // is not premultiplied.
        const __m128i pre = _mm_or_si128(_mm_and_si128(alpha, keepLanes), alphaLane);
        return _mm_add_epi16(div(_mm_mullo_epi16(t, pre)),
                             div(_mm_mullo_epi16(dx, _mm_xor_si128(alpha, ff))));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = src[i], d = dst[i];
        // With source alpha 128 and a = 128 this is 64. A red of 200 tinted by 120 becomes 94,
        // premultiplied 23, and over a red of 255 the result is 23 + 191 = 214.
        const std::uint32_t sa = div255((s >> 24) * a);
        std::uint32_t sr = div255(((s >> 16) & 0xffu) * r);
        std::uint32_t sg = div255(((s >> 8) & 0xffu) * g);
        std::uint32_t sb = div255((s & 0xffu) * b);
        if (sa < 255) {
            sr = div255(sr * sa), sg = div255(sg * sa), sb = div255(sb * sa);
        }
        const std::uint32_t na = 255 - sa;
        // A premultiplied colour is at most sa and the rest of dst at most 255 - sa, so no channel
        // passes 255 or spills into the next.
        dst[i] = (sa + div255(na * (d >> 24))) << 24 |
                 (sr + div255(na * ((d >> 16) & 0xffu))) << 16 |
                 (sg + div255(na * ((d >> 8) & 0xffu))) << 8 | (sb + div255(na * (d & 0xffu)));
    }
}

void fillOver(std::uint32_t* dst, int n, std::uint8_t r, std::uint8_t g, std::uint8_t b,
              std::uint8_t a) {
    // The colour is premultiplied once for the whole row. White at a = 128 gives 128, and over
    // white 127 + 128 = 255, where over would give 253.
    const std::uint32_t pr = div255(std::uint32_t{r} * a), pg = div255(std::uint32_t{g} * a);
    const std::uint32_t pb = div255(std::uint32_t{b} * a), na = 255u - a;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t d = dst[i];
        dst[i] = (div255(na * (d >> 24)) + a) << 24 |
                 (div255(na * ((d >> 16) & 0xffu)) + pr) << 16 |
                 (div255(na * ((d >> 8) & 0xffu)) + pg) << 8 | (div255(na * (d & 0xffu)) + pb);
    }
}

namespace {

// A spread of pixels: every alpha along a row, colours scattered.
std::uint32_t pattern(int x, int y, std::uint32_t seed) {
    // With x below 256 each position starts from a different number, and the seed keeps the two
    // pictures apart. The mixing is unsigned and wraps, so the pixels are the same on each run.
    std::uint32_t h = (static_cast<std::uint32_t>(y) * 256u + static_cast<std::uint32_t>(x)) ^ seed;
    h *= 0x9e3779b1u;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    // The top byte stays zero for the caller to put an alpha in.
    return (h & 0x00ffffffu);
}

struct Tint {
    std::uint8_t r, g, b, a;
};

}  // namespace

// False means either a differing pixel or an SDL call that failed, so a renderer that cannot be
// tested counts as one that does not match.
bool sameAsRenderer(SDL_Renderer* renderer) {
    constexpr int kW = 256, kH = 8;
    const Tint tints[] = {{255, 255, 255, 254}, {0, 0, 0, 255},   {200, 120, 40, 255},
                          {255, 255, 255, 128}, {90, 255, 7, 31}, {255, 0, 255, 1}};
    const Tint fills[] = {{0, 0, 0, 128}, {255, 255, 255, 77}, {12, 200, 99, 254}, {7, 8, 9, 1}};
    // One plain blend, six tinted ones and four fills: 11 bands of 8 rows, a target 88 pixels
    // high.
    const int cases = 1 + static_cast<int>(std::size(tints)) + static_cast<int>(std::size(fills));
    std::vector<std::uint32_t> below(kW * kH), picture(kW * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The alphas below cover the range too, and the picture's the ends: 0 and 255.
            below[y * kW + x] =
                pattern(x, y, 0x51u) | (static_cast<std::uint32_t>(x * 37 + y) & 0xffu) << 24;
            // Row 0 is all clear and row 1 all solid, which sends over through its whole-group
            // branches; the other rows run through each alpha once.
            const std::uint32_t a = y == 0 ? 0u : y == 1 ? 255u : static_cast<std::uint32_t>(x);
            picture[y * kW + x] = pattern(x, y, 0xa7u) | a << 24;
        }
    }
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, kW, kH * cases);
    SDL_Texture* back =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_Texture* front =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_Texture* was = SDL_GetRenderTarget(renderer);
    // The chain stops at the first failure, so no null texture is updated and nothing is drawn
    // unless the target was set.
    bool same = target && back && front &&
                SDL_UpdateTexture(back, nullptr, below.data(), kW * 4) == 0 &&
                SDL_UpdateTexture(front, nullptr, picture.data(), kW * 4) == 0 &&
                SDL_SetRenderTarget(renderer, target) == 0;
    std::vector<std::uint32_t> theirs(static_cast<std::size_t>(kW) * kH * cases);
    if (same) {
        SDL_RenderSetClipRect(renderer, nullptr);
        // Without blending, the copy lays down the lower picture with its alpha intact, so each
        // band starts from the same pixels as mine does.
        SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(front, SDL_BLENDMODE_BLEND);
        for (int c = 0; c < cases; ++c) {
            const SDL_Rect at{0, c * kH, kW, kH};
            SDL_RenderCopy(renderer, back, nullptr, &at);
            if (c == 0) {
                SDL_SetTextureColorMod(front, 255, 255, 255);
                SDL_SetTextureAlphaMod(front, 255);
                SDL_RenderCopy(renderer, front, nullptr, &at);
            } else if (c <= static_cast<int>(std::size(tints))) {
                const Tint& t = tints[c - 1];
                SDL_SetTextureColorMod(front, t.r, t.g, t.b);
                SDL_SetTextureAlphaMod(front, t.a);
                SDL_RenderCopy(renderer, front, nullptr, &at);
            } else {
                const Tint& f = fills[c - 1 - std::size(tints)];
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, f.r, f.g, f.b, f.a);
                SDL_RenderFillRect(renderer, &at);
            }
        }
        // Has to come before the old target is restored, since it reads whichever target is
        // current.
        same = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, theirs.data(),
                                    kW * 4) == 0;
    }
    SDL_SetRenderTarget(renderer, was);
    for (SDL_Texture* t : {target, back, front}) {
        if (t) SDL_DestroyTexture(t);
    }
    for (int c = 0; c < cases && same; ++c) {
        std::vector<std::uint32_t> mine = below;
        for (int y = 0; y < kH; ++y) {
            std::uint32_t* row = mine.data() + y * kW;
            const std::uint32_t* src = picture.data() + y * kW;
            if (c == 0) {
                over(row, src, kW);
            } else if (c <= static_cast<int>(std::size(tints))) {
                const Tint& t = tints[c - 1];
                overTinted(row, src, kW, t.r, t.g, t.b, t.a);
            } else {
                const Tint& f = fills[c - 1 - std::size(tints)];
                fillOver(row, kW, f.r, f.g, f.b, f.a);
            }
        }
        // Band c starts at c * 2048 pixels. A single differing channel fails the comparison, and
        // the loop condition then skips the remaining cases.
        same = std::equal(mine.begin(), mine.end(), theirs.begin() + c * kW * kH);
    }
    return same;
}

}  // namespace engine::argb
