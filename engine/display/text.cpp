#include "engine/display/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/display/group.h"
#include "engine/display/painter.h"

namespace engine {

namespace {

// The high-contrast plates: the game's dark wood and its cream paper, both far enough from
// white and black text for 4.5:1 with room to spare.
constexpr Color kDarkPlate = Color::rgb255(36, 24, 16);
constexpr Color kLightPlate = Color::rgb255(255, 247, 228);
// A little over 4.5:1: anti-aliased edges blend toward the plate.
constexpr float kMinContrast = 4.8f;
constexpr int kCornerSteps = 6;
constexpr float kMaxRadius = 14;  // stage units

float linear(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The relative luminance of an sRGB colour, as contrast ratios are reckoned.
float luminance(const Color& c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(const Color& x, const Color& y) {
    const float a = luminance(x), b = luminance(y);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

}  // namespace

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

bool Text::shown() const {
    return !resources_.highContrastText() || !shadowCopy();
}

bool Text::shadowCopy() const {
    const Group* group = parent();
    if (!group || text_.empty()) return false;
    const float mine = luminance(color_);
    Bounds ink;
    for (int i = group->indexOf(*this) + 1; i < group->numChildren(); ++i) {
        const auto* twin = dynamic_cast<const Text*>(&group->child(i));
        if (!twin || !twin->visible() || twin->text_ != text_ || luminance(twin->color_) <= mine)
            continue;
        if (ink.empty()) ink = inkBounds();
        if (ink.intersects(twin->inkBounds())) return true;
    }
    return false;
}

void Text::trimToNeighbours(Bounds& plate, const Bounds& ink) const {
    const Group* group = parent();
    if (!group || ink.empty()) return;
    const int mine = group->indexOf(*this);
    for (int i = 0; i < mine; ++i) {
        const auto* other = dynamic_cast<const Text*>(&group->child(i));
        if (!other || !other->visible() || other->alpha() <= 0) continue;
        const Bounds o = other->inkBounds();
        if (o.empty() || !o.intersects(plate) || !other->shown()) continue;
        const float acrossX = std::min(o.xMax, ink.xMax) - std::max(o.xMin, ink.xMin);
        const float acrossY = std::min(o.yMax, ink.yMax) - std::max(o.yMin, ink.yMin);
        // Texts laid over each other are the screen's own business; a descender reaching
        // into the next line is not.
        if (acrossX > 0 && acrossY > 0.3f * std::min(o.height(), ink.height())) continue;
        if (acrossX > 0) {
            if (o.yMin + o.yMax < ink.yMin + ink.yMax) {
                plate.yMin = std::max(plate.yMin, std::min(o.yMax, ink.yMin));
            } else {
                plate.yMax = std::min(plate.yMax, std::max(o.yMin, ink.yMax));
            }
        } else if (o.xMin + o.xMax < ink.xMin + ink.xMax) {
            plate.xMin = std::max(plate.xMin, std::min(o.xMax, ink.xMin));
        } else {
            plate.xMax = std::min(plate.xMax, std::max(o.xMin, ink.xMax));
        }
    }
}

Color Text::drawPlate(Painter& painter, const DrawState& state, Color color) const {
    const Texture::Ink ink = texture_->ink();
    const Matrix& m = state.world;
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (ink.width <= 0 || ink.height <= 0 || sx <= 0 || sy <= 0) return color;
    // Sized in stage units, so a scaled text keeps the same rim: wide enough that what lies
    // just around the glyphs is the plate.
    const float d = texture_->density();
    const float inkHeight = static_cast<float>(ink.height) / d * sy;
    const float padX = (7 + 0.1f * inkHeight) / sx, padY = (5 + 0.08f * inkHeight) / sy;
    float x0 = alignOffset() + static_cast<float>(ink.x) / d - padX;
    float x1 = alignOffset() + static_cast<float>(ink.x + ink.width) / d + padX;
    float y0 = static_cast<float>(ink.y) / d - padY;
    float y1 = static_cast<float>(ink.y + ink.height) / d + padY;
    // Stops short of the glyphs of texts drawn before it (lines set close one under another),
    // which it would otherwise cover. Reckoned on the stage, where their glyphs are measured
    // (a screen mid-transition is drawn through a picture of its own).
    const Matrix w = worldMatrix();
    if (w.b == 0 && w.c == 0 && w.a > 0 && w.d > 0) {
        Bounds box{w.a * x0 + w.tx, w.d * y0 + w.ty, w.a * x1 + w.tx, w.d * y1 + w.ty};
        trimToNeighbours(box, inkBounds());
        x0 = (box.xMin - w.tx) / w.a, x1 = (box.xMax - w.tx) / w.a;
        y0 = (box.yMin - w.ty) / w.d, y1 = (box.yMax - w.ty) / w.d;
    }
    const float radius = std::min({(y1 - y0) * sy / 2, (x1 - x0) * sx / 2, kMaxRadius});
    const float rx = radius / sx, ry = radius / sy;

    const bool dark = contrast(color, kDarkPlate) >= contrast(color, kLightPlate);
    Color plate = dark ? kDarkPlate : kLightPlate;
    plate.a = color.a;
    const Point corners[4] = {
        {x1 - rx, y0 + ry}, {x1 - rx, y1 - ry}, {x0 + rx, y1 - ry}, {x0 + rx, y0 + ry}};
    constexpr int kPoints = 4 * (kCornerSteps + 1);
    std::array<Point, kPoints> rim;
    for (int corner = 0, n = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kCornerSteps; ++i, ++n) {
            const double a =
                (corner * 90.0 - 90.0 + i * 90.0 / kCornerSteps) * std::numbers::pi / 180;
            rim[n] = m.apply({corners[corner].x + rx * static_cast<float>(std::cos(a)),
                              corners[corner].y + ry * static_cast<float>(std::sin(a))});
        }
    }
    const Vertex centre{m.apply({(x0 + x1) / 2, (y0 + y1) / 2}), plate, {}};
    std::array<Vertex, kPoints * 3> fan;
    for (int i = 0; i < kPoints; ++i) {
        fan[i * 3] = centre;
        fan[i * 3 + 1] = {rim[i], plate, {}};
        fan[i * 3 + 2] = {rim[(i + 1) % kPoints], plate, {}};
    }
    painter.drawTriangles(fan.data(), kPoints * 3, nullptr, BlendMode::Normal);

    // A middling colour that neither plate sets off enough moves toward white or black.
    const Color toward = dark ? Color::white() : Color::black();
    Color drawn = color;
    for (int step = 1; step <= 10 && contrast(drawn, plate) < kMinContrast; ++step) {
        const float t = static_cast<float>(step) / 10;
        drawn = {color.r + (toward.r - color.r) * t, color.g + (toward.g - color.g) * t,
                 color.b + (toward.b - color.b) * t, color.a};
    }
    return drawn;
}

void Text::drawSelf(Painter& painter, const DrawState& state) {
    ensureRendered();
    if (!texture_) return;
    Color c = state.tint * color_;
    c.a *= state.alpha;
    if (resources_.highContrastText()) {
        if (shadowCopy()) return;
        c = drawPlate(painter, state, c);
    }
    const float pw = static_cast<float>(texture_->width());
    const float ph = static_cast<float>(texture_->height());
    const float w = pw / texture_->density(), h = ph / texture_->density();
    painter.drawTexture(*texture_, {0, 0, pw, ph},
                        state.world * Matrix::translate(alignOffset(), 0), w, h, c, state.blend);
}

}  // namespace engine
