#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/display/texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font;  // path relative to the resource folder, or "" for the UI font (DejaVu Sans)
    float size = 24;
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;  // 0: lines break only at "\n"
    bool bold = false;    // the UI font's bold face; other fonts are emboldened
    bool operator==(const TextStyle&) const = default;
};

// Pictures and fonts by path, each loaded once. A missing file gives one log line and a null
// result (the object draws nothing); it never stops the game.
class Resources {
public:
    virtual ~Resources() = default;

    // Path relative to the resource folder (e.g. "data/graphic/x.png") or absolute.
    virtual const Texture* texture(const std::string& path) = 0;
    // White text on transparent, to be tinted when drawn; null for empty text or no font.
    virtual std::unique_ptr<Texture> renderText(const std::string& text,
                                                const TextStyle& style) = 0;
    // Width in pixels of the text on one line, without making a picture when the backend
    // can measure; 0 for empty text or no font.
    virtual float textWidth(const std::string& text, const TextStyle& style) {
        TextStyle line = style;
        line.wrapWidth = 0;
        auto picture = renderText(text, line);
        return picture ? static_cast<float>(picture->width()) / picture->density() : 0.0f;
    }
    // A filtered copy of a texture, kept while the source lives.
    virtual const Texture* filtered(const Texture& source, const Filter& filter) = 0;
    // Sum of the loaded and rendered textures, for the memory overlay.
    virtual std::size_t textureBytes() const = 0;

    // Pixels per logical unit that texts are rendered at (the screen's, on a HiDPI one), so
    // they stay sharp; their logical size does not change.
    float textDensity() const { return textDensity_; }
    void setTextDensity(float density) { textDensity_ = density; }

    // The high-contrast look: every text stands on a solid plate of its own (see Text).
    bool highContrastText() const { return highContrastText_; }
    void setHighContrastText(bool on) { highContrastText_ = on; }

    // Less motion asked for (App::reducedMotion): what moves on its own holds still.
    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on) { reducedMotion_ = on; }

private:
    float textDensity_ = 1;
    bool highContrastText_ = false;
    bool reducedMotion_ = false;
};

}  // namespace engine
