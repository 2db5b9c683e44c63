/*
 * Draws a bar with a clipped fill and a percentage text, and changes both as an amount is used.
 * create() comes first: it sets the full width that turns amounts into percentages, and the colour
 * setters do nothing without its shapes. After that a caller either takes amounts off with
 * consume() or states the used total with fix(). Both write count, but with opposite meanings, so
 * one cannot carry on from the other.
 */
#include "ui/gauge.h"

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr float kBorder = 2;
constexpr float kShadeWidth = 3;
constexpr float kFillAlpha = 0.8f;
constexpr float kDividerWidth = 2;
constexpr float kTextRaise = 2;       // the digits sit a little high to look centred
constexpr double kFontShrink = 1000;  // font size is h - 1000 / h

// Halves go up, towards positive infinity: 99.5 gives 100 and -2.5 gives -2, where std::round
// would give -3.
double nearest(double x) {
    return std::floor(x + 0.5);
}

std::string percentText(double value) {
    return std::to_string(static_cast<long long>(value)) + "%";
}

engine::Color withOpacity(int r, int g, int b, std::optional<float> opacity) {
    auto c = engine::Color::rgb255(r, g, b);
    if (opacity) c.a = *opacity;
    return c;
}

}  // namespace

Gauge::Gauge(engine::Group& group, engine::Resources& resources)
    : group_(group), resources_(resources) {}

void Gauge::create(float x, float y, float w, float h) {
    x_ = x, y_ = y, h_ = h;
    count = initLenght = w;

    background_ = &group_.add<engine::Rect>(w, h);
    background_->setAnchor(0, 0);
    background_->setPosition(x, y);
    background_->setStrokeWidth(kBorder);
    background_->setFillColor(engine::Color::rgb255(255, 0, 0));

    auto shade = [this](engine::Point from, engine::Point to) {
        auto& line = group_.add<engine::Line>(from, to);
        line.setColor(engine::Color::black());
        line.setLineWidth(kShadeWidth);
        return &line;
    };
    shadeBottom_ = shade({x + 1, y + h - kShadeWidth}, {x + w - 1, y + h - kShadeWidth});
    shadeRight_ = shade({x + w - kShadeWidth, y + 1}, {x + w - kShadeWidth, y + h - 1});

    // Anchored at its left edge, so a narrower fill shortens from the right. A nearly full
    // fill would reach over the right shade line and the border and end the bar in a light
    // strip: what shows of it stops where the shade line begins.
    fillClip_ = &group_.add<engine::Group>();
    // The right shade line is 3 wide and centred on x + w - 3, so it begins at x + w - 4.5, which
    // is 1.5 * kShadeWidth in from the edge.
    fillClip_->setClip(engine::Bounds{x, y, x + w - 1.5f * kShadeWidth, y + h});
    fill_ = &fillClip_->add<engine::Rect>(w - 1, h - 2);
    fill_->setAnchor(0, 0);
    fill_->setPosition(x + 1, y + 1);
    fill_->setFillColor(engine::Color::rgb255(255, 255, 0));
    fill_->setAlpha(kFillAlpha);

    engine::TextStyle style;
    style.font = kGameFont;
    // A bar 40 high gets 40 - 1000 / 40 = 15. The size is above 0 only when h is over about 31.6,
    // the square root of 1000.
    style.size = static_cast<float>(h - kFontShrink / h);
    text_ = &group_.add<engine::Text>(resources_, "", style);
    text_->setColor(engine::Color::black());
    text_->setPosition(x + w / 2, y + h / 2 - kTextRaise);
}

void Gauge::backGroundColor(int r, int g, int b, std::optional<float> opacity) {
    if (!background_) return;
    background_->setFillColor(engine::Color::rgb255(r, g, b));
    if (opacity) background_->setAlpha(*opacity);
}

void Gauge::colorBorder(int r, int g, int b, std::optional<float> opacity) {
    if (!background_) return;
    background_->setStrokeColor(engine::Color::rgb255(r, g, b));
    if (opacity) background_->setAlpha(*opacity);
}

void Gauge::foreGroundColor(int r, int g, int b, std::optional<float> opacity) {
    if (!fill_) return;
    fill_->setFillColor(engine::Color::rgb255(r, g, b));
    if (opacity) fill_->setAlpha(*opacity);
}

void Gauge::textColor(int r, int g, int b, std::optional<float> opacity) {
    if (text_) text_->setColor(withOpacity(r, g, b, opacity));
}

double Gauge::percent(double amount) const {
    return initLenght > 0 ? amount / initLenght * 100 : 0;
}

void Gauge::setFillWidth(double width) {
    // An over-full consume would give a negative width, which draws mirrored.
    if (fill_) fill_->setWidth(static_cast<float>(std::max(0.0, width)));
}

bool Gauge::consume(double amount) {
    count -= amount;
    setFillWidth(count);
    // The text shows the used share while count holds what is left. On a width of 200, consume(50)
    // leaves 150, or 75 percent, and |75 - 100| gives "25%". Rounding comes before the
    // subtraction, so a first consume(1) leaves 99.5, rounded to 100, and shows "0%".
    if (text_) text_->setText(percentText(std::abs(nearest(percent(count)) - 100)));
    if (count <= 0) {
        // Clamped so that a later consume() starts from 0 and not from a debt.
        count = 0;
        return true;
    }
    return false;
}

bool Gauge::fix(double used) {
    count = used;
    // The fill takes the rest: fix(50) on a width of 200 draws 150. The used share itself is
    // rounded for the text, so fix(1) gives 0.5 and shows "1%" where consume(1) shows "0%".
    setFillWidth(initLenght - used);
    if (text_) text_->setText(percentText(nearest(percent(used))));
    if (count <= 0) {
        count = 0;
        return true;
    }
    return false;
}

void Gauge::recharge() {
    count = initLenght;
    if (text_) text_->setText(percentText(nearest(percent(count))));
}

void Gauge::divide(float step) {
    if (step <= 0) return;
    const int n = static_cast<int>(initLenght / step);
    for (int k = 1; k <= n - 1; ++k) {
        const float at = x_ + static_cast<float>(k) * step;
        auto& line =
            group_.add<engine::Line>(engine::Point{at, y_ + 2}, engine::Point{at, y_ + h_ - 4});
        line.setColor(engine::Color::rgb255(255, 0, 0));
        line.setLineWidth(kDividerWidth);
        parts.push_back(&line);
    }
}

void Gauge::setAll(bool visible) {
    // The casts give the braced list the single element type it needs. The pointers are null
    // before create(), hence the check.
    for (engine::DisplayObject* o : {static_cast<engine::DisplayObject*>(background_),
                                     static_cast<engine::DisplayObject*>(fillClip_),
                                     static_cast<engine::DisplayObject*>(fill_),
                                     static_cast<engine::DisplayObject*>(shadeBottom_),
                                     static_cast<engine::DisplayObject*>(shadeRight_),
                                     static_cast<engine::DisplayObject*>(text_)})
        if (o) o->setVisible(visible);
    for (auto* p : parts) p->setVisible(visible);
}

void Gauge::hide() {
    setAll(false);
}
void Gauge::show() {
    setAll(true);
}

}  // namespace hangman
