/*
 * Lets dialog code run without a renderer: a text becomes a bare size worked out from its length,
 * the same on every machine. The caller owns what renderText() returns, while filtered() just
 * hands back its source.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/display/resources.h"

namespace engine::testing {

class FakeTexture final : public Texture {
public:
    FakeTexture(int w, int h) : Texture(w, h) {}
};

// Texts measure 0.5 em a byte and wrap at their wrap width; no pictures exist.
class FakeResources final : public Resources {
public:
    const Texture* texture(const std::string&) override { return nullptr; }
    std::unique_ptr<Texture> renderText(const std::string& text, const TextStyle& style) override {
        if (text.empty()) return nullptr;
        // 100 bytes at size 20 are 1000 wide; with a wrap width of 300 that makes 4 lines, so 300
        // x 96.
        float width = 0.5f * style.size * static_cast<float>(text.size());
        int lines = 1;
        if (style.wrapWidth > 0 && width > style.wrapWidth) {
            lines = static_cast<int>(std::ceil(width / style.wrapWidth));
            width = style.wrapWidth;
        }
        return std::make_unique<FakeTexture>(static_cast<int>(width),
                                             static_cast<int>(style.size * 1.2f) * lines);
    }
    const Texture* filtered(const Texture& source, const Filter&) override { return &source; }
    std::size_t textureBytes() const override { return 0; }
};

}  // namespace engine::testing
