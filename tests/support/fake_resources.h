#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/display/resources.h"

namespace testsupport {

class FakeTexture final : public engine::Texture {
public:
    FakeTexture(int w, int h) : Texture(w, h) {}
};

// Pictures and texts without a renderer, measured by simple rules so a test can tell where
// things go. Pictures are 100 x 50 whatever their name, and missing when the name holds
// "missing" or when there are none at all. Texts, by the measure chosen:
//  - Fixed: 10 units a character and as tall as the size, on one line;
//  - Wrapped: 0.5 em a byte, wrapped at the wrap width, 1.2 em a line; an empty text has none;
//  - None: no picture at all (rules that never draw).
class FakeResources final : public engine::Resources {
public:
    enum class Texts { Fixed, Wrapped, None };
    enum class Pictures { Some, None };

    explicit FakeResources(Texts texts = Texts::Fixed, Pictures pictures = Pictures::Some)
        : texts_(texts), pictures_(pictures) {}

    const engine::Texture* texture(const std::string& path) override {
        if (pictures_ == Pictures::None || path.find("missing") != std::string::npos) {
            return nullptr;
        }
        auto& slot = textures_[path];
        if (!slot) slot = std::make_unique<FakeTexture>(100, 50);
        return slot.get();
    }
    std::unique_ptr<engine::Texture> renderText(const std::string& text,
                                                const engine::TextStyle& style) override {
        ++rendered;
        switch (texts_) {
            case Texts::Fixed:
                return std::make_unique<FakeTexture>(static_cast<int>(text.size()) * 10,
                                                     static_cast<int>(style.size));
            case Texts::Wrapped:
                return wrapped(text, style);
            case Texts::None:
                break;
        }
        return nullptr;
    }
    const engine::Texture* filtered(const engine::Texture& source, const engine::Filter&) override {
        return &source;
    }
    std::size_t textureBytes() const override { return 0; }

    int rendered = 0;  // texts asked for

private:
    static std::unique_ptr<engine::Texture> wrapped(const std::string& text,
                                                    const engine::TextStyle& style) {
        if (text.empty()) return nullptr;
        float width = 0.5f * style.size * static_cast<float>(text.size());
        int lines = 1;
        if (style.wrapWidth > 0 && width > style.wrapWidth) {
            lines = static_cast<int>(std::ceil(width / style.wrapWidth));
            width = style.wrapWidth;
        }
        return std::make_unique<FakeTexture>(static_cast<int>(width),
                                             static_cast<int>(style.size * 1.2f) * lines);
    }

    Texts texts_;
    Pictures pictures_;
    std::map<std::string, std::unique_ptr<FakeTexture>> textures_;
};

}  // namespace testsupport
