#pragma once

#include <vector>

#include "engine/display/letterbox.h"
#include "engine/display/painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Group;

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
    void clear();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool inUse = false;
    };
    std::vector<Entry> entries_;
    Entry scratch_;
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

    // Draws a whole tree from its top group.
    void drawTree(Group& root);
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
    bool drawThroughScratch(const Vertex* vertices, int count, const Texture& texture);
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
};

}  // namespace engine
