#pragma once

#include <vector>

#include "engine/display/letterbox.h"
#include "engine/display/painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Group;

// Draws display objects with an SDL renderer, mapping the logical stage through a
// letterbox. Unrotated pictures go through SDL_RenderCopy; the rest through geometry.
class SdlPainter : public Painter {
public:
    SdlPainter(SDL_Renderer* renderer, Resources& resources, const Letterbox& box, double nowMs);

    void drawTexture(const Texture& texture, const TextureRegion& region, const Matrix& world,
                     float w, float h, Color color, BlendMode blend) override;
    void fillRect(const Matrix& world, float w, float h, Color color, BlendMode blend) override;
    void drawTriangles(const Vertex* vertices, int count, const Texture* texture,
                       BlendMode blend) override;
    Resources& resources() override { return resources_; }
    double nowMs() const override { return nowMs_; }
    Bounds visibleArea() const override { return visible_; }

    // Draws a whole tree from its top group.
    void drawTree(Group& root);
    int drawCalls() const { return drawCalls_; }

private:
    void use(SDL_Texture* native);
    Point toWindow(Point p) const { return {p.x * box_.scale + box_.offsetX, p.y * box_.scale + box_.offsetY}; }

    SDL_Renderer* renderer_;
    Resources& resources_;
    Letterbox box_;
    Bounds visible_;
    double nowMs_;
    int drawCalls_ = 0;
    SDL_Texture* current_ = nullptr;  // null: plain colour
    bool started_ = false;
};

}  // namespace engine
