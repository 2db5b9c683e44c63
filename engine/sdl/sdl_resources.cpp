/*
 * Loads picture files, renders texts and makes filtered copies, each held as an ARGB8888 surface
 * and uploaded when it is bound to a renderer. A path is resolved, loaded, converted and, when
 * small enough, packed into a shared atlas page; the result is cached by path, failures included.
 * Filtered copies are cached by the address of their source, so only pictures from the path cache
 * can be filtered. Text pictures go to the caller uncached, yet count in the same byte total, so
 * they must be destroyed before the resources that made them. Opened fonts are shared by file,
 * size and artificial boldness.
 */
#include "engine/sdl/sdl_resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/log.h"

namespace engine {

namespace {

// Starts at 1 and does not repeat, so a serial tells two pictures apart even when one takes over
// the other's address. The counter has no lock: make pictures on one thread at a time.
std::uint64_t nextTextureSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

// Takes over the surface, which must not be null since its size is read at once. The counter
// behind liveBytes must outlive the picture.
SdlTexture::SdlTexture(SDL_Surface* surface, std::size_t* liveBytes)
    : Texture(surface->w, surface->h),
      surface_(surface),
      liveBytes_(liveBytes),
      serial_(nextTextureSerial()) {
    if (liveBytes_) *liveBytes_ += bytes();
}

// Takes over the native texture. With no byte counter set, the picture stays out of the live
// total.
SdlTexture::SdlTexture(SDL_Renderer* owner, SDL_Texture* native, int width, int height)
    : Texture(width, height), native_(native), owner_(owner), serial_(nextTextureSerial()) {}

// The native texture must go before its renderer does. A place in an atlas page is not given back
// here.
SdlTexture::~SdlTexture() {
    if (native_) SDL_DestroyTexture(native_);
    if (surface_) SDL_FreeSurface(surface_);
    if (liveBytes_) *liveBytes_ -= bytes();
}

// Works the boxes out once and keeps them. An empty list means that no boxes are known, so ink may
// be anywhere; a wholly transparent picture gives an empty list too.
const std::vector<PixelRect>& SdlTexture::coverage() const {
    if (coverage_) return *coverage_;
    // Set before the early returns, so a picture that cannot be scanned is not tried again on each
    // call.
    coverage_.emplace();
    if (!surface_ || opaque_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return *coverage_;
    }
    // Tiles of this many pixels that hold any ink; runs of them along each row of tiles,
    // joined with the row below when they match.
    constexpr int kTile = 16;
    // Rounded up so a partly filled last tile counts: 40 pixels give (40 + 15) / 16 = 3 columns.
    const int cols = (surface_->w + kTile - 1) / kTile, rows = (surface_->h + kTile - 1) / kTile;
    std::vector<char> inked(static_cast<std::size_t>(cols) * rows, 0);
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return *coverage_;
    for (int y = 0; y < surface_->h; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped through a byte
        // pointer.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        char* tiles = inked.data() + static_cast<std::size_t>(y / kTile) * cols;
        for (int x = 0; x < surface_->w; ++x) {
            // Even an alpha of 1 marks the tile, so the boxes leave out no pixel that could show.
            if (row[x] >> 24) tiles[x / kTile] = 1;
        }
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    std::vector<PixelRect> runs;
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < cols;) {
            if (!inked[static_cast<std::size_t>(ty) * cols + tx]) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < cols && inked[static_cast<std::size_t>(ty) * cols + tx]) ++tx;
            // Right and bottom ends are exclusive and cut to the picture: in one 40 pixels wide,
            // inked tiles 1 and 2 give x from 16 to min(48, 40) = 40.
            const PixelRect run{start * kTile, ty * kTile, std::min(tx * kTile, surface_->w),
                                std::min((ty + 1) * kTile, surface_->h)};
            bool joined = false;
            for (PixelRect& r : runs) {
                // A box grows only when it has the same left and right and ends where this run
                // begins, so boxes never overlap. Runs of 16 to 40 in the first two tile rows
                // become one box, 32 high.
                if (r.x0 == run.x0 && r.x1 == run.x1 && r.y1 == run.y0) {
                    r.y1 = run.y1;
                    joined = true;
                    break;
                }
            }
            if (!joined) runs.push_back(run);
        }
    }
    // Too many pieces cost more to follow than they spare.
    constexpr std::size_t kMaxPieces = 400;
    if (runs.size() <= kMaxPieces) *coverage_ = std::move(runs);
    return *coverage_;
}

// The page is borrowed, not owned, and must last as long as the picture is drawn. From here on
// bind answers with the page and makes no texture for this picture alone.
void SdlTexture::placeInAtlas(AtlasPage* page, int x, int y) {
    page_ = page;
    atlasX_ = x;
    atlasY_ = y;
}

// Picks the source in order: the atlas page, the picture made on a renderer, then the surface,
// uploaded when needed. Callers must check for a null native texture.
SdlTexture::Bound SdlTexture::bind(SDL_Renderer* renderer) const {
    if (page_) {
        // Modulation belongs to the native texture, so all pictures on a page share the page's
        // state.
        return {page_->native(renderer), &page_->state,   atlasX_, atlasY_,
                AtlasPage::kSide,        AtlasPage::kSide};
    }
    // Without a surface there are no pixels to upload again, so any renderer but the owner gets
    // null.
    if (!surface_)
        return {owner_ == renderer ? native_ : nullptr, &state_, 0, 0, width(), height()};
    // One upload is kept at a time: switching between two renderers uploads at each switch. A
    // failed upload leaves native_ null, so the next bind tries again.
    if (!native_ || owner_ != renderer) {
        if (native_) SDL_DestroyTexture(native_);
        native_ = SDL_CreateTextureFromSurface(renderer, surface_);
        owner_ = renderer;
        // A new texture starts with SDL's default modulation, so what was remembered of the old
        // one no longer holds.
        state_ = {};
        if (!native_) logLine(std::string("texture upload failed: ") + SDL_GetError());
    }
    return {native_, &state_, 0, 0, width(), height()};
}

namespace {

// A backdrop blended over what lies below costs a read of every pixel under it for nothing.
bool allOpaque(SDL_Surface* argb) {
    // Pixels that cannot be read count as not opaque: blending then costs time but still draws
    // correctly.
    if (SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) != 0) return false;
    bool opaque = true;
    // The inner break leaves only the row; the test of opaque here ends the whole scan at the
    // first see-through pixel.
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    return opaque;
}

}  // namespace

// Failing to find room is no error: the picture keeps its surface, and bind gives it a texture of
// its own.
void SdlResources::pack(SdlTexture& texture) {
    SDL_Surface* s = texture.surface();
    if (s->w > AtlasPage::kMaxPicture || s->h > AtlasPage::kMaxPicture) return;
    int x = 0, y = 0;
    // The last page first: earlier ones are nearly full.
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
        if ((*it)->add(s, x, y)) {
            texture.placeInAtlas(it->get(), x, y);
            return;
        }
    }
    auto page = std::make_unique<AtlasPage>();
    if (!page->valid() || !page->add(s, x, y)) return;
    // The pointer stays good after the move below, and when the vector grows, because only the
    // owning pointers move, not the page.
    texture.placeInAtlas(page.get(), x, y);
    pages_.push_back(std::move(page));
}

std::string systemFontPath(bool bold) {
    const char* const regular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
    const char* const heavy[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"};
    // Both lists must keep the same length: the choice between them works only for arrays of one
    // type.
    for (const char* p : bold ? heavy : regular) {
        std::error_code error;
        // The error code form does not throw, so a path that cannot be examined counts as absent.
        if (std::filesystem::exists(p, error)) return p;
    }
    return {};
}

// When the font library fails to start, pictures still load, and every font request ends in null.
SdlResources::SdlResources(std::string root, UiFonts uiFonts)
    : root_(std::move(root)), uiFonts_(std::move(uiFonts)) {
    ttfReady_ = TTF_Init() == 0;  // counted: each TTF_Init has its TTF_Quit
    if (!ttfReady_) logLine(std::string("fonts unavailable: ") + TTF_GetError());
}

// Pictures go before the pages they point into, and fonts are closed while the library is still
// running. The font map also holds nulls for fonts that failed to open.
SdlResources::~SdlResources() {
    filtered_.clear();
    textures_.clear();
    pages_.clear();
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    if (ttfReady_) TTF_Quit();
}

// Absolute paths pass unchanged, and an empty path stays empty rather than turning into the root
// folder. With root "res", "a.png" becomes "res/a.png".
std::string SdlResources::resolve(const std::string& path) const {
    if (path.empty() || path[0] == '/' || root_.empty()) return path;
    return root_ + "/" + path;
}

// The picture belongs to the cache and stays valid until the resources are destroyed. The key is
// the path as given, so two spellings of one file load twice.
const Texture* SdlResources::texture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    // A path that failed once is not tried again, even if the file appears later; this also keeps
    // the log to one line per path.
    if (missing_.count(path)) return nullptr;
    SDL_Surface* loaded = IMG_Load(resolve(path).c_str());
    if (!loaded) {
        logLine("missing picture " + path + " (" + IMG_GetError() + "): drawn as nothing");
        missing_.insert(path);
        return nullptr;
    }
    // The filters and the scans for opacity and ink read whole 32-bit words with alpha in the top
    // byte, so each picture is brought to this format.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        logLine("cannot convert picture " + path + ": " + SDL_GetError());
        missing_.insert(path);
        return nullptr;
    }
    auto tex = std::make_unique<SdlTexture>(argb, &liveBytes_);
    pack(*tex);
    // argb is still valid here, as the texture now owns it. A packed picture skips the scan and
    // stays marked as not opaque.
    if (!tex->inAtlas()) tex->setOpaque(allOpaque(argb));
    const Texture* result = tex.get();
    // Marks the address as one that lasts as long as the resources, which filtered relies on for
    // its keys.
    cached_.insert(result);
    textures_.emplace(path, std::move(tex));
    return result;
}

namespace {

bool isFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Tries the configured face, then the system's, and returns an empty string when neither exists.
std::string SdlResources::uiFontFile(bool bold) {
    const std::string& rel = bold ? uiFonts_.bold : uiFonts_.regular;
    const std::string file = rel.empty() ? std::string() : resolve(rel);
    if (isFile(file)) return file;
    // Named once: the texts still show when the system has the same face.
    const std::string fallback = systemFontPath(bold);
    // insert reports true only the first time a path is added, so each missing face is logged
    // once.
    if (!rel.empty() && uiFontMissingLogged_.insert(rel).second) {
        logLine("missing font " + file + (fallback.empty() ? "" : ", using " + fallback));
    }
    return fallback;
}

// The cache owns the returned font, so callers must not close it. A null is returned when the font
// cannot be opened.
TTF_Font* SdlResources::font(const std::string& path, int size, bool bold) {
    // A bold UI text takes the bold face; without one, or for a font file, FreeType
    // emboldens the regular outlines.
    std::string file = path.empty() ? uiFontFile(bold) : resolve(path);
    bool synthetic = bold && !path.empty();
    if (file.empty() && bold && path.empty()) {
        file = uiFontFile(false);
        synthetic = true;
    }
    // The bold style is set on the font object itself, so an emboldened font needs its own entry,
    // or regular texts of the same file and size would turn bold too.
    const auto key = std::make_pair(file + (synthetic ? "#bold" : ""), size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    std::string why;
    if (!ttfReady_) {
        why = "no font library";
    } else if (!isFile(file)) {
        why = "no such file";
    } else {
        SDL_ClearError();  // so the reason below is this open's, not an older call's
        f = TTF_OpenFont(file.c_str(), size);
        if (!f) why = TTF_GetError();
    }
    if (f && synthetic) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (!f) {
        const std::string name = !file.empty()  ? file
                                 : path.empty() ? (bold ? uiFonts_.bold : uiFonts_.regular)
                                                : path;
        logLine("missing font " + (name.empty() ? std::string("(none)") : name) + " (" + why +
                "): texts in it are drawn as nothing");
    }
    // Failures are stored as null as well, so later requests return at once without touching the
    // disk or logging again.
    fonts_[key] = f;
    return f;
}

namespace {

// The box of the pixels a reader sees (alpha above a faint edge), for layout checks.
Texture::Ink inkOf(SDL_Surface* s) {
    // Compared without shifting, since alpha sits in the top byte: 64 counts as seen, 63 does not.
    constexpr Uint32 kFaint = 64u << 24;
    // Starts inside out so the first visible pixel sets all four edges; x1 still at -1 afterwards
    // means there was none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    const auto* px = static_cast<const Uint32*>(s->pixels);
    const int pitch = s->pitch / 4;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if ((px[y * pitch + x] & 0xff000000u) < kFaint) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(s);
    if (x1 < 0) return {0, 0, 0, 0};
    // Both edges are inclusive, hence the 1: pixels 3 to 7 are 5 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The longest prefix of at most `bytes` that ends on a character boundary.
std::string_view cutAtCharacter(std::string_view text, std::size_t bytes) {
    // Past this test text[bytes] exists and is the first byte left out. If it continues a
    // character, the cut moves back: a two-byte character cut at 1 is dropped whole.
    if (bytes >= text.size()) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

// Size the picture of `text` would have: lines from "\n" and, with a wrap width, from the
// width of each paragraph (word wrap loses a little, so the estimate leans high).
void estimateTextPicture(TTF_Font* f, std::string_view text, int wrap, long& width, long& height) {
    long lines = 0;
    width = 0;
    std::size_t start = 0;
    std::string paragraph;
    // The test includes the end of the text, so a final "\n" adds an empty line: "a\n" counts as
    // two.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        paragraph.assign(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!paragraph.empty()) TTF_SizeUTF8(f, paragraph.c_str(), &w, &h);
        if (wrap > 0 && w > wrap) {
            // Adds a quarter for space lost at line ends: 1000 pixels wrapped at 300 give 1250 /
            // 300 + 1 = 5 lines, where perfect filling needs 4.
            lines += (static_cast<long>(w) * 5 / 4) / wrap + 1;
            width = std::max<long>(width, wrap);
        } else {
            lines += 1;
            width = std::max<long>(width, w);
        }
        start = end + 1;
    }
    height = lines * std::max(1, TTF_FontLineSkip(f));
}

// A copy of the top-left part of a surface that is too big; frees the source.
SDL_Surface* cropSurface(SDL_Surface* source, int width, int height) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        // Copies alpha and colour as they are; blending onto the empty surface would darken the
        // soft edges of letters.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect area{0, 0, width, height};
        SDL_BlitSurface(source, &area, out, nullptr);
    }
    SDL_FreeSurface(source);
    return out;
}

}  // namespace

// Uses the same font size as renderText and divides the result back: size 20 at density 1.5 is
// measured at 30, and 90 pixels give 60. Wrapping is ignored, and empty text or a missing font
// gives 0.
float SdlResources::textWidth(const std::string& text, const TextStyle& style) {
    if (text.empty()) return 0;
    const float density = textDensity();
    const int size = std::max(1, static_cast<int>(std::lround(style.size * density)));
    TTF_Font* f = font(style.font, size, style.bold);
    if (!f) return 0;
    int w = 0, h = 0;
    const std::string_view line = cutAtCharacter(text, kMaxTextBytes);
    if (TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w) / density;
}

// The caller owns the result. Null comes back for empty text, a missing font or a failed
// rendering.
std::unique_ptr<Texture> SdlResources::renderText(const std::string& fullText,
                                                  const TextStyle& style) {
    if (fullText.empty()) return nullptr;
    const float density = textDensity();
    const int size = std::max(1, static_cast<int>(std::lround(style.size * density)));
    TTF_Font* f = font(style.font, size, style.bold);
    if (!f) return nullptr;
    std::string_view kept = cutAtCharacter(fullText, kMaxTextBytes);
    {
        // Shrink the text until its picture fits the limit; each round keeps the share that
        // the estimate says fits, so a few rounds do.
        const int wrap =
            style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth * density)) : 0;
        long width = 0, height = 0;
        for (int round = 0; round < 8 && !kept.empty(); ++round) {
            estimateTextPicture(f, kept, wrap, width, height);
            if (width <= kMaxTextSide && height <= kMaxTextSide) break;
            // The tighter side decides. For 16384 bytes estimated 163840 pixels wide on one line,
            // the share is 0.025, and the extra 0.9 leaves 368 bytes, with some slack for uneven
            // letters.
            const double share = std::min(static_cast<double>(kMaxTextSide) / std::max(width, 1L),
                                          static_cast<double>(kMaxTextSide) / std::max(height, 1L));
            kept = cutAtCharacter(
                kept, static_cast<std::size_t>(static_cast<double>(kept.size()) * share * 0.9));
        }
    }
    if (kept.size() < fullText.size()) {
        logLine("text of " + std::to_string(fullText.size()) +
                " bytes is too large for one picture: cut to " + std::to_string(kept.size()));
    }
    // Cutting can end with nothing, when not even the first character fits.
    if (kept.empty()) return nullptr;
    const std::string text(kept);
    // The font is shared through the cache and keeps the last alignment set, so it is set anew for
    // each text.
    TTF_SetFontWrappedAlign(f, style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    // A width of 0 makes SDL_ttf break lines only at "\n".
    const Uint32 wrap =
        style.wrapWidth > 0 ? static_cast<Uint32>(std::lround(style.wrapWidth * density)) : 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrap);
    if (!s) {
        logLine(std::string("text rendering failed: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return nullptr;
    if (argb->w > kMaxTextSide || argb->h > kMaxTextSide) {
        // The estimate missed (a wrap that wasted more than a quarter): clip the picture.
        logLine("text picture of " + std::to_string(argb->w) + " x " + std::to_string(argb->h) +
                " clipped to " + std::to_string(kMaxTextSide) + " pixels");
        // cropSurface has freed the old surface even when it returns null, so there is nothing
        // left to release.
        argb = cropSurface(argb, std::min(argb->w, kMaxTextSide), std::min(argb->h, kMaxTextSide));
        if (!argb) return nullptr;
    }
    const Texture::Ink ink = inkOf(argb);
    // Not packed: the text may die early, and its room in a page would not come back.
    auto texture = std::make_unique<SdlTexture>(argb, &liveBytes_);
    texture->setDensity(density);
    texture->setInk(ink);
    return texture;
}

namespace {

std::uint8_t clampByte(float v) {
    // Limited before narrowing, as a plain cast would wrap 300 round to 44.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Expects an ARGB8888 source and leaves it untouched. The caller owns the new surface, or gets
// null when none can be made.
SDL_Surface* applyFilter(SDL_Surface* src, const Filter& filter) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    const auto* in = static_cast<const Uint32*>(src->pixels);
    auto* px = static_cast<Uint32*>(out->pixels);
    const int inPitch = src->pitch / 4, outPitch = out->pitch / 4;
    if (filter.kind == FilterKind::Contrast) {
        // Channels pushed away from mid-grey by the amount.
        for (int y = 0; y < src->h; ++y) {
            for (int x = 0; x < src->w; ++x) {
                const Uint32 p = in[y * inPitch + x];
                auto ch = [&](int shift) {
                    const float c = static_cast<float>((p >> shift) & 0xff);
                    // With an amount of 2, a channel of 200 gives 272.5 and is held at 255, while
                    // 100 gives 72.5 and becomes 73. Alpha is carried over as it was.
                    return static_cast<Uint32>(clampByte((c - 127.5f) * filter.amount + 127.5f));
                };
                px[y * outPitch + x] = (p & 0xff000000) | ch(16) << 16 | ch(8) << 8 | ch(0);
            }
        }
    } else {
        // Swirl: each pixel turns about the centre, more the nearer it is to it.
        const float cx = src->w / 2.0f, cy = src->h / 2.0f;
        // The circle reaches the nearer edges; pixels outside it, such as the corners, are copied
        // unchanged.
        const float radius = std::max(1.0f, std::min(cx, cy));
        for (int y = 0; y < src->h; ++y) {
            for (int x = 0; x < src->w; ++x) {
                const float dx = x - cx, dy = y - cy;
                const float r = std::sqrt(dx * dx + dy * dy);
                Uint32 value = 0;
                if (r < radius) {
                    // Falls from 1 at the centre to 0 at the rim, and is squared below so the turn
                    // fades out without a seam. With an amount of 0.5, halfway out, the turn is a
                    // quarter of pi, or 45 degrees.
                    const float fall = 1 - r / radius;
                    const float turn = filter.amount * 2 * std::numbers::pi_v<float> * fall * fall;
                    const float cs = std::cos(turn), sn = std::sin(turn);
                    // Looks up where each output pixel comes from, rather than where a source
                    // pixel goes, so the result has no holes. A position outside the picture
                    // leaves the pixel transparent.
                    const int sx = static_cast<int>(cx + dx * cs - dy * sn);
                    const int sy = static_cast<int>(cy + dx * sn + dy * cs);
                    if (sx >= 0 && sy >= 0 && sx < src->w && sy < src->h)
                        value = in[sy * inPitch + sx];
                } else {
                    value = in[y * inPitch + x];
                }
                px[y * outPitch + x] = value;
            }
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(src);
    return out;
}

}  // namespace

const Texture* SdlResources::filtered(const Texture& source, const Filter& filter) {
    // Comes before the cache test, so a text picture with a filter that changes nothing is still
    // returned as it is.
    if (filter.isIdentity()) return &source;
    // Only cached pictures: a text's picture may die and its address be reused.
    if (!cached_.count(&source)) return nullptr;
    // Amounts are told apart in hundredths, so 0.501 and 0.504 share the copy made for whichever
    // came first. Copies stay until the resources are destroyed.
    const auto key = std::make_tuple(&source, static_cast<int>(filter.kind),
                                     static_cast<int>(std::lround(filter.amount * 100)));
    if (auto it = filtered_.find(key); it != filtered_.end()) return it->second.get();
    SDL_Surface* from = static_cast<const SdlTexture&>(source).surface();
    if (!from) return nullptr;
    SDL_Surface* out = applyFilter(from, filter);
    if (!out) return nullptr;
    auto tex = std::make_unique<SdlTexture>(out, &liveBytes_);
    pack(*tex);
    const Texture* result = tex.get();
    // The copy is not added to cached_, so filtering it again gives null unless that filter
    // changes nothing.
    filtered_.emplace(key, std::move(tex));
    return result;
}

}  // namespace engine
