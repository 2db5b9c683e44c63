/*
 * A painter for tests that shows nothing: objects draw themselves through it, and each draw call
 * adds one entry to a list in drawing order. Tests read from that list how much was drawn and in
 * which colour. The resources are borrowed and must outlive the painter.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/display/painter.h"
#include "engine/display/resources.h"

namespace enginetest {

// Records what was drawn: one entry per call, the world position of the box's corner.
class RecordingPainter : public engine::Painter {
public:
    explicit RecordingPainter(engine::Resources& resources) : resources_(resources) {}
    void drawTexture(const engine::Texture&, const engine::TextureRegion&,
                     const engine::Matrix& world, float, float, engine::Color color,
                     engine::BlendMode) override {
        calls.push_back({world.apply({0, 0}), color});
    }
    void fillRect(const engine::Matrix& world, float, float, engine::Color color,
                  engine::BlendMode) override {
        calls.push_back({world.apply({0, 0}), color});
    }
    void drawTriangles(const engine::Vertex* v, int, const engine::Texture*,
                       engine::BlendMode) override {
        // Triangles come without a matrix, so the first vertex supplies both place and colour;
        // there must be at least one.
        calls.push_back({v[0].position, v[0].color});
    }
    engine::Resources& resources() override { return resources_; }
    // Time stands still until a test changes now.
    double nowMs() const override { return now; }
    engine::Bounds visibleArea() const override { return {0, 0, 640, 960}; }

    struct Call {
        engine::Point corner;
        engine::Color color;
    };
    std::vector<Call> calls;
    double now = 0;

private:
    engine::Resources& resources_;
};

}  // namespace enginetest
