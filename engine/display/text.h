#pragma once

#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/display/resources.h"

namespace engine {

// A text in a font file or the system font, on one or more lines ("\n", or wrapped at the
// wrap width). The picture is rendered white once and coloured when drawn, so colour
// changes are free; a new picture is rendered only when the text or the style changes.
class Text : public DisplayObject {
public:
    Text(Resources& resources, std::string text, TextStyle style);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextStyle& style() const { return style_; }
    void setStyle(TextStyle style);
    void setFont(std::string font);
    void setFontSize(float size);
    void setAlign(TextAlign align);
    void setWrapWidth(float width);

    const Color& color() const { return color_; }
    void setColor(Color color) { assign(color_, color); }

    // The box the drawn text must stay inside (a plate, a sign, a button), checked by the
    // layout walk; the insets (stage units) keep it off the box's rim. Without one only the
    // screen counts.
    void setFitBox(const DisplayObject& box, float insetX = 0, float insetY = 0);
    // Null when no box was set or the box is gone.
    const DisplayObject* fitBox() const;
    float fitInsetX() const { return fitInsetX_; }
    float fitInsetY() const { return fitInsetY_; }
    // Where the glyphs are drawn, in stage coordinates; empty for an empty text.
    Bounds inkBounds() const;

    // With the high-contrast look on (Resources::highContrastText) the text stands on a solid
    // rounded plate, dark under a light text and light under a dark one, so it reads at 4.5:1
    // or more whatever lies behind; a colour too middling for either is pushed away from its
    // plate. A dark copy laid under a lighter twin (a shadow) is not drawn then: the twin's
    // plate stands where it was. False for such a copy.
    bool shown() const;

    // How many times a picture of the text has been rendered.
    int renderCount() const { return renderCount_; }

    Size size() const override;
    void drawSelf(Painter& painter, const DrawState& state) override;

private:
    void ensureRendered() const;
    // Where a wrapped line block sits inside the wrap width.
    float alignOffset() const;
    bool shadowCopy() const;
    // Pulls the edges of a plate (stage units) back off the glyphs of earlier sibling texts.
    void trimToNeighbours(Bounds& plate, const Bounds& ink) const;
    // The high-contrast plate under the glyphs; returns the colour they are drawn in on it.
    Color drawPlate(Painter& painter, const DrawState& state, Color color) const;

    Resources& resources_;
    std::string text_;
    TextStyle style_;
    Color color_ = Color::white();
    mutable std::unique_ptr<Texture> texture_;
    mutable bool dirty_ = true;
    mutable float density_ = 1;  // the resources' text density when it was rendered
    mutable int renderCount_ = 0;
    const DisplayObject* fitBox_ = nullptr;
    std::weak_ptr<void> fitBoxAlive_;
    float fitInsetX_ = 0, fitInsetY_ = 0;
};

}  // namespace engine
