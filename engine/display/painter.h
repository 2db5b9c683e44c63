#pragma once

#include "engine/display/color.h"
#include "engine/display/display_object.h"
#include "engine/display/geometry.h"
#include "engine/display/texture.h"

namespace engine {

class Resources;

// A region of a texture in pixels.
struct TextureRegion {
    float x = 0, y = 0, width = 0, height = 0;
};

// Positions in stage (logical) space; uv in 0..1 of the texture.
struct Vertex {
    Point position;
    Color color;
    Point uv;
};

// What display objects draw with. The backend maps the logical stage into the window; only
// the clips that groups push limit where drawing lands.
class Painter {
public:
    virtual ~Painter() = default;

    // The region of the texture drawn into the box (0,0)-(w,h) transformed by world.
    virtual void drawTexture(const Texture& texture, const TextureRegion& region,
                             const Matrix& world, float w, float h, Color color,
                             BlendMode blend) = 0;
    virtual void fillRect(const Matrix& world, float w, float h, Color color, BlendMode blend) = 0;
    // Triangles (three vertices each); texture may be null for plain colours.
    virtual void drawTriangles(const Vertex* vertices, int count, const Texture* texture,
                               BlendMode blend) = 0;

    virtual Resources& resources() = 0;
    // The clock's running ms of the frame being drawn (sprites animate by it).
    virtual double nowMs() const = 0;
    // The part of the stage the window shows, within the current clip; leaves outside it
    // are skipped.
    virtual Bounds visibleArea() const = 0;

    // Drawing is limited to this stage rectangle (within the one pushed before) until the
    // matching popClip. Painters that cannot clip draw everything.
    virtual void pushClip(const Bounds& stageBox) { (void)stageBox; }
    virtual void popClip() {}

    // Draws what follows, up to endLayer, into an off-screen picture of the box (0,0)-(w,h)
    // of the caller's space, laid on opaque black: the caller draws its children with that
    // space as the stage. False when the painter has no off-screen pictures: the caller
    // draws straight through instead.
    virtual bool beginLayer(float w, float h) {
        (void)w, (void)h;
        return false;
    }
    // Lays the picture of the layer begun last into its box transformed by world, at this
    // opacity.
    virtual void endLayer(const Matrix& world, float alpha) { (void)world, (void)alpha; }
    // Called from drawSelf by objects whose picture follows the clock on its own (a playing
    // sprite): the next frame is drawn even if nothing is marked changed.
    virtual void keepDrawing() {}
    // Called by groups before each child draws itself: what follows is that object's.
    virtual void beginObject(const DisplayObject& object) { (void)object; }
};

}  // namespace engine
