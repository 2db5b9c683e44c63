#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/dirty_rects.h"
#include "engine/display/letterbox.h"
#include "engine/display/painter.h"
#include "engine/sdl/sdl_atlas.h"
#include "engine/sdl/sdl_triangles.h"

namespace engine {

class Group;
class SdlTexture;

// One draw as the renderer sees it, in the target's pixels. Two equal ops put the same
// pixels in the same place, so a frame is compared with the last one op by op.
struct DrawOp {
    enum class Kind : std::uint8_t { Copy, Fill, Geometry, ScratchGeometry };
    Kind kind = Kind::Copy;
    int flip = 0;
    SDL_Texture* native = nullptr;  // null: plain colour
    NativeState* state = nullptr;   // the texture's cached modulation; not compared
    SDL_Rect src{};                 // Copy; ScratchGeometry: the scratch box in the target
    SDL_FRect dst{};                // Copy and Fill
    SDL_Color color{};
    int blend = 0;  // SDL_BlendMode
    int scale = 0;  // SDL_ScaleMode
    std::uint32_t firstVertex = 0, vertexCount = 0;
    // Boxes within `bounds` that hold all its ink, when known (none: all of bounds).
    std::uint32_t firstCover = 0, coverCount = 0;
    bool clipped = false;
    SDL_Rect clip{};
    PixelRect bounds;      // every pixel the op may touch, within its clip and the target
    bool outside = false;  // it reaches past the target (the window's bands)
    // Its pixels depend on where a clip cuts it (SDL's software scaling starts its steps at
    // the clipped edge): it is drawn whole or not at all.
    bool wholeOnly = false;
    std::uint64_t serial = 0, revision = 0;  // the object that drew it
    std::uint32_t ordinal = 0;               // its place among that object's ops
    // Geometry on SDL's software renderer, which truncates corners to whole pixels and
    // texture coordinates to whole texels: ops alike after that put the same pixels down.
    // Such ops are compared by the picture they copy, not by the object's revision, which a
    // turn by less than a pixel renews.
    bool snapped = false;
    // Its pixels follow from the fields here and the picture alone (pictures never change):
    // two such ops are compared by what they draw, not by the object's revision, which a
    // move by less than a pixel or a change drawn nowhere renews.
    bool byContent = false;
    int textureWidth = 0, textureHeight = 0;  // the native texture's, for the texels
    std::uint64_t picture = 0;                // SdlTexture::serial(); 0: plain colour
    // ScratchGeometry: the picture's own ARGB pixels, at (texelX, texelY) of the native
    // texture, when the painter may copy its triangles itself. Copy: the same, when it is
    // exactCopy or a scaled picture kept (copied texel for texel too).
    SDL_Surface* texels = nullptr;
    int texelX = 0, texelY = 0;
    // A copy SDL's software renderer makes texel for texel (unscaled, unflipped, on whole
    // pixels): moved by a few pixels, it changes the screen only where the picture differs
    // from itself moved as much.
    bool exactCopy = false;
    // Copy: a box of `src` whose pixels are all opaque, when known without the texels (a
    // picture scaled once and kept).
    PixelRect opaqueSrc;

    bool samePicture(const DrawOp& o, const std::vector<SDL_Vertex>& mine,
                     const std::vector<SDL_Vertex>& theirs) const;
};

// The ops of one frame in drawing order. Incomplete when something drew through an
// off-screen layer, which the list cannot replay.
struct DrawList {
    std::vector<DrawOp> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<PixelRect> cover;
    bool complete = true;
    void clear() {
        ops.clear();
        vertices.clear();
        cover.clear();
        complete = true;
    }
};

// Adds to `dirty` the pixels where `now` differs from `before`: ops changed, added, removed
// or drawn in another order. Marks it full when a changed op reaches past the target.
void diffDrawLists(const DrawList& before, const DrawList& now, DirtyRects& dirty);
// Grows the dirty boxes over every op of `list` that must be drawn whole and is cut by them.
void coverWholeOnly(const DrawList& list, DirtyRects& dirty);

// Off-screen pictures for layers, kept from frame to frame so a fade does not make a
// texture a frame. Belongs to one renderer and must go before it.
class SdlLayerPool {
public:
    SdlLayerPool() = default;
    ~SdlLayerPool();
    SdlLayerPool(const SdlLayerPool&) = delete;
    SdlLayerPool& operator=(const SdlLayerPool&) = delete;

    // A render target of this size not in use; null when the renderer has none.
    SDL_Texture* acquire(SDL_Renderer* renderer, int width, int height);
    void release(SDL_Texture* texture);
    // A transparent-capable target at least this large, kept apart from the layers.
    SDL_Texture* scratch(SDL_Renderer* renderer, int width, int height);
    // The same for pictures written by the CPU (a streaming texture, locked to write).
    SDL_Texture* writableScratch(SDL_Renderer* renderer, int width, int height);
    // A part of a picture scaled once to width x height (or turned over: `flip` of
    // SDL_RendererFlip, at its own size), kept while it is drawn: SDL's software renderer
    // then copies it pixel for pixel, the same wherever a clip cuts it. Null when the
    // picture has no pixels of its own to scale.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the same picture's ARGB pixels
        NativeState state;
        PixelRect opaque;  // its largest box of opaque pixels
    };
    Scaled* scaled(SDL_Renderer* renderer, const SdlTexture& picture, const SDL_Rect& part,
                   int width, int height, int flip = 0);
    // Forgets the scaled pictures not drawn for a while.
    void endFrame();
    void clear();

private:
    struct ScaledEntry {
        std::uint64_t picture = 0;
        SDL_Rect part{};
        int width = 0, height = 0;
        int flip = 0;
        std::uint64_t lastFrame = 0;
        std::unique_ptr<Scaled> scaled;
    };
    std::vector<ScaledEntry> scaled_;
    std::uint64_t frame_ = 0;
    std::size_t scaledBytes_ = 0;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool inUse = false;
    };
    std::vector<Entry> entries_;
    Entry scratch_;
    Entry writable_;
};

// Draws display objects with an SDL renderer, mapping the logical stage through a
// letterbox. Unrotated pictures go through SDL_RenderCopy; the rest through geometry.
class SdlPainter : public Painter {
public:
    // Without a layer pool, flattened groups are drawn straight through.
    SdlPainter(SDL_Renderer* renderer, Resources& resources, const Letterbox& box, double nowMs,
               SdlLayerPool* layers = nullptr);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void drawTexture(const Texture& texture, const TextureRegion& region, const Matrix& world,
                     float w, float h, Color color, BlendMode blend) override;
    void fillRect(const Matrix& world, float w, float h, Color color, BlendMode blend) override;
    void drawTriangles(const Vertex* vertices, int count, const Texture* texture,
                       BlendMode blend) override;
    Resources& resources() override { return resources_; }
    double nowMs() const override { return nowMs_; }
    Bounds visibleArea() const override { return visible_; }
    void pushClip(const Bounds& stageBox) override;
    void popClip() override;
    bool beginLayer(float w, float h) override;
    void endLayer(const Matrix& world, float alpha) override;
    void keepDrawing() override { keepDrawing_ = true; }
    void beginObject(const DisplayObject& object) override;

    // Draws a whole tree from its top group.
    void drawTree(Group& root);
    // While set, draws are noted in the list instead of made.
    void record(DrawList* list) { recording_ = list; }
    // Draws the ops of a list that touch `area` (target pixels), clipped to it, over black.
    void replay(const DrawList& list, const PixelRect& area);
    // The same put together in memory, in `out` (pixel (area.x0, area.y0), the pitch in
    // pixels), with the pixels replay would draw (see argb::sameAsRenderer): false, with
    // nothing written, when an op there is one only SDL draws (shapes, scaled or tinted
    // opaque copies).
    bool composeOwn(const DrawList& list, const PixelRect& area, std::uint32_t* out, int pitch);
    int drawCalls() const { return drawCalls_; }
    // SDL's software renderer blends a textured triangle pixel by pixel through its slowest
    // blitter; on: such triangles are copied unblended into a scratch picture and blended
    // from there in one plain blit (a rounding step apart, so off where pictures are compared).
    void setBlendGeometryThroughScratch(bool on) { scratchGeometry_ = on; }
    // Something drawn asks for the next frame to be drawn as well.
    bool wantsNextFrame() const { return keepDrawing_; }

private:
    // What a layer replaces while it is drawn, put back when it ends.
    struct Target {
        SDL_Texture* texture = nullptr;  // null: the window
        Letterbox box;
        Bounds visible;
        std::vector<Bounds> clips;  // stage boxes, innermost last
    };

    void use(SDL_Texture* native);
    void applyClip();
    std::optional<SDL_Rect> clipPixels() const;
    void setClipRect(const std::optional<SDL_Rect>& rect);
    bool drawThroughScratch(const Vertex* vertices, int count, const Texture& texture);
    // Makes the op now, or notes it while recording; vertices for the geometry kinds.
    void submit(DrawOp& op, const SDL_Vertex* vertices, int count);
    // `cover`: the op's ink boxes (coverCount of them), null when unknown.
    void execute(const DrawOp& op, const SDL_Vertex* vertices, const PixelRect* cover = nullptr);
    void executeScratch(const DrawOp& op, const SDL_Vertex* vertices, const PixelRect* cover);
    // The scratch picture of an op copied by the CPU, as SDL would draw it; false when the
    // op is not one it copies exactly (nothing drawn then).
    bool copyScratch(const DrawOp& op, const SDL_Vertex* vertices, const PixelRect& box);
    Point toWindow(Point p) const {
        return {p.x * box_.scale + box_.offsetX, p.y * box_.scale + box_.offsetY};
    }

    SDL_Renderer* renderer_;
    Resources& resources_;
    Letterbox box_;
    Bounds visible_;
    Bounds window_;  // the stage part the target shows, before any clip
    std::vector<Bounds> clips_;
    double nowMs_;
    SdlLayerPool* layers_;
    std::vector<Target> saved_;
    int drawCalls_ = 0;
    SDL_Texture* current_ = nullptr;  // null: plain colour
    bool started_ = false;
    bool keepDrawing_ = false;
    bool nearestUnscaled_ = false;  // same-size copies without filtering (GPU renderers)
    bool scratchGeometry_ = false;
    bool software_ = false;
    DrawList* recording_ = nullptr;
    std::optional<SDL_Rect> activeClip_;     // what the renderer clips to now
    std::vector<PixelRect> pendingCover_;    // the ink of the picture being drawn, in pixels
    std::vector<PixelRect> pieces_;          // where a scratch picture is drawn, this op
    std::vector<SnappedCorner> corners_;     // of the op copied by copyScratch
    std::vector<std::uint32_t> ownScratch_;  // composeOwn's triangles, before their blend
    std::uint64_t objectSerial_ = 0, objectRevision_ = 0;
    std::uint32_t objectOrdinal_ = 0;
};

}  // namespace engine
