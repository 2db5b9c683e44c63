#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/display/painter.h"
#include "engine/display/resources.h"

namespace enginetest {

class FakeTexture : public engine::Texture {
public:
    FakeTexture(int w, int h) : Texture(w, h) {}
};

// Pictures of a fixed size by name; texts 10 units a character and as tall as the size.
class FakeResources : public engine::Resources {
public:
    const engine::Texture* texture(const std::string& path) override {
        if (path.find("missing") != std::string::npos) return nullptr;
        auto& slot = textures_[path];
        if (!slot) slot = std::make_unique<FakeTexture>(100, 50);
        return slot.get();
    }
    std::unique_ptr<engine::Texture> renderText(const std::string& text,
                                                const engine::TextStyle& style) override {
        ++rendered;
        return std::make_unique<FakeTexture>(static_cast<int>(text.size()) * 10,
                                             static_cast<int>(style.size));
    }
    const engine::Texture* filtered(const engine::Texture& source, const engine::Filter&) override {
        return &source;
    }
    std::size_t textureBytes() const override { return 0; }

    int rendered = 0;

private:
    std::map<std::string, std::unique_ptr<FakeTexture>> textures_;
};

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
        calls.push_back({v[0].position, v[0].color});
    }
    engine::Resources& resources() override { return resources_; }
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
