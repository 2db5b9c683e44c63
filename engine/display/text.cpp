/*
 * Keeps a picture of a string and renders it lazily: a change only marks it dirty, and the next
 * call that measures or draws goes through ensureRendered, which asks Resources for a new one. The
 * setters for a single style property edit a copy and pass it to setStyle, so setting an equal
 * value costs no render. Picture pixels divided by the picture's density give logical units, in
 * measuring and drawing alike.
 */
#include "engine/display/text.h"

#include "engine/display/painter.h"

namespace engine {

Text::Text(Resources& resources, std::string text, TextStyle style)
    : resources_(resources), text_(std::move(text)), style_(std::move(style)) {}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    markChanged();
}

void Text::setStyle(TextStyle style) {
    if (style == style_) return;
    style_ = std::move(style);
    dirty_ = true;
    markChanged();
}

void Text::setFont(std::string font) {
    TextStyle s = style_;
    s.font = std::move(font);
    setStyle(std::move(s));
}

void Text::setFontSize(float size) {
    TextStyle s = style_;
    s.size = size;
    setStyle(std::move(s));
}

void Text::setAlign(TextAlign align) {
    TextStyle s = style_;
    s.align = align;
    setStyle(std::move(s));
}

void Text::setWrapWidth(float width) {
    TextStyle s = style_;
    s.wrapWidth = width;
    setStyle(std::move(s));
}

// A changed text density also forces a new picture, though text and style are the same. An empty
// text drops the old picture and does not count as a render.
void Text::ensureRendered() const {
    if (!dirty_ && density_ == resources_.textDensity()) return;
    dirty_ = false;
    density_ = resources_.textDensity();
    texture_.reset();
    if (text_.empty()) return;
    texture_ = resources_.renderText(text_, style_);
    ++renderCount_;
}

Size Text::size() const {
    ensureRendered();
    if (!texture_) return {0, 0};
    const float d = texture_->density();
    // A picture 300 pixels wide at density 2 measures 150 units.
    Size s{static_cast<float>(texture_->width()) / d, static_cast<float>(texture_->height()) / d};
    // A wrapped text is as wide as its wrap width, so alignment stays inside that box.
    if (style_.wrapWidth > 0) s.width = style_.wrapWidth;
    return s;
}

void Text::setFitBox(const DisplayObject& box, float insetX, float insetY) {
    fitBox_ = &box;
    // The weak token lets fitBox() notice that the box has died without touching the raw pointer.
    fitBoxAlive_ = box.alive();
    fitInsetX_ = insetX;
    fitInsetY_ = insetY;
}

const DisplayObject* Text::fitBox() const {
    return fitBoxAlive_.expired() ? nullptr : fitBox_;
}

// Reads the current picture, so callers run ensureRendered first. With a wrap width of 200 and a
// picture 150 units wide, centred text shifts by 25 and right-aligned text by 50.
float Text::alignOffset() const {
    if (!texture_ || style_.wrapWidth <= 0) return 0;
    const float w = static_cast<float>(texture_->width()) / texture_->density();
    if (style_.align == TextAlign::Center) return (style_.wrapWidth - w) / 2;
    if (style_.align == TextAlign::Right) return style_.wrapWidth - w;
    return 0;
}

Bounds Text::inkBounds() const {
    ensureRendered();
    if (!texture_) return {};
    const Texture::Ink ink = texture_->ink();
    if (ink.width <= 0 || ink.height <= 0) return {};
    // Ink is measured in the picture's pixels; the box is in logical units.
    const float d = texture_->density();
    // Uses the same align shift as drawSelf, so the reported ink lies where the glyphs are drawn.
    const Matrix m =
        worldMatrix() * Matrix::translate(alignOffset() + static_cast<float>(ink.x) / d,
                                          static_cast<float>(ink.y) / d);
    return m.mapBox(static_cast<float>(ink.width) / d, static_cast<float>(ink.height) / d);
}

void Text::drawSelf(Painter& painter, const DrawState& state) {
    ensureRendered();
    if (!texture_) return;
    Color c = state.tint * color_;
    c.a *= state.alpha;
    const float pw = static_cast<float>(texture_->width());
    const float ph = static_cast<float>(texture_->height());
    const float w = pw / texture_->density(), h = ph / texture_->density();
    painter.drawTexture(*texture_, {0, 0, pw, ph},
                        state.world * Matrix::translate(alignOffset(), 0), w, h, c, state.blend);
}

}  // namespace engine
