/*
 * Turns touches into the position of scrolling or paged content on two axes, and draws the bars
 * and page dots that show it. Create comes first, then the limits, then the dots' colours and
 * layout, which need dots to work on. A press, its moves and its release go through began, moved
 * and ended, which drag the content and choose a target; slide then eases towards that target one
 * step per call. Both axes share this code through Axis, and also share a single record of
 * distance, time and speed.
 */
#include "ui/sliders.h"

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/input/events.h"
#include "rules/functions.h"

namespace hangman {

namespace {

constexpr double kHoldMs = 350;         // mode 1: a release sooner than this throws the content
constexpr double kThrowFactor = 500;    // mode 1: pixels thrown per pixel a millisecond
constexpr double kSlowestDivisor = 10;  // glide divisor of a slow drag
constexpr double kFastestDivisor = 2;
constexpr double kSpeedPerDivisor = 120;  // each 120 of release speed takes one off the divisor
constexpr float kDotRadius = 7;
constexpr float kMarkRadius = 10;
constexpr float kDotSpacing = 50;  // before SetPositionMarkPager lays them out
constexpr float kParkedY = 10000;  // dots wait off screen until they are laid out
constexpr float kBarMargin = 30;   // bars are this much shorter than the screen side
constexpr float kBarAlpha = 0.5f;

}  // namespace

// Halves go up, also below zero: 1.5 gives 2 and -1.5 gives -1, where std::round would give -2.
double Sliders::nearest(double x) {
    return std::floor(x + 0.5);
}

// Axis refers to the slider's own members, so the shared functions can take it by value and still
// change f_x, destino_x and the rest. The last number is the drag needed to turn a page, a quarter
// of the width here.
Sliders::Axis Sliders::axisX() {
    return {f_x,         destino_x, moveX, offsetX_, minLimits_x,
            maxLimits_x, styllus_x, resX,  resX / 4, false};
}

// Here a page turns after a third of the height, although the field is called quarter.
Sliders::Axis Sliders::axisY() {
    return {f_y,         destino_y, moveY, offsetY_, minLimits_y,
            maxLimits_y, styllus_y, resY,  resY / 3, true};
}

void Sliders::Create(engine::Group& group) {
    group_ = &group;
    auto bar = [&group, this](float w, float h, float x, float y) {
        Bar b;
        b.frame = &group.add<engine::Rect>(w + 4, h + 4);
        b.track = &group.add<engine::Rect>(w, h);
        b.track->setFillColor(engine::Color::black());
        b.thumb = &group.add<engine::Rect>(w, h);
        for (auto* r : {b.frame, b.track, b.thumb}) {
            r->setPosition(x, y);
            r->setAlpha(kBarAlpha);
            r->setVisible(view);
        }
        return b;
    };
    const float lenX = static_cast<float>(resX) - kBarMargin;
    const float lenY = static_cast<float>(resY) - kBarMargin;
    barX_ = bar(lenX, largura, static_cast<float>(resX / 2), static_cast<float>(resY) - largura);
    barY_ = bar(largura, lenY, static_cast<float>(resX) - largura, static_cast<float>(resY / 2));
}

// Axis 1 is the horizontal bar and any other number the vertical one. This only shows a bar; it
// does not hide the other.
void Sliders::ViewBar(int axis) {
    Bar& b = axis == 1 ? barX_ : barY_;
    for (auto* r : {b.frame, b.track, b.thumb})
        if (r) r->setVisible(true);
}

// In modes 2 and 3 the limits are page numbers, so 0 to 4 makes five pages at positions 0 to -4 *
// resX; in mode 1 they are positions in pixels. May be called again: the old dots and mark are
// removed first, and the new ones need their colours and layout set anew.
void Sliders::SetLimitsX(int min, int max, int mode) {
    minLimits_x = min;
    maxLimits_x = max;
    styllus_x = mode;
    // The limits are already stored, so dragging works even without a group to draw in.
    if (!group_) return;
    for (auto* c : circle_) group_->remove(*c);
    circle_.clear();
    if (mark_) group_->remove(*mark_);
    const int n = std::max(1, max - min + 1);
    for (int k = 1; k <= n; ++k) {
        auto& dot = group_->add<engine::Circle>(kDotRadius);
        dot.setPosition(static_cast<float>(resX / 2) - 25.0f * n + kDotSpacing * (k - 1), kParkedY);
        circle_.push_back(&dot);
    }
    // Added after the dots, so that it is drawn over them.
    mark_ = &group_->add<engine::Circle>(kMarkRadius);
    mark_->setPosition(0, 0);
    if (barX_.thumb) barX_.thumb->setSize((static_cast<float>(resX) - kBarMargin) / n, largura);
}

void Sliders::SetLimitsY(int min, int max, int mode) {
    minLimits_y = min;
    maxLimits_y = max;
    styllus_y = mode;
    // The thumb takes one part in n of the track, and n is at least 1 to keep the division valid
    // when max is below min.
    const int n = std::max(1, max - min + 1);
    if (barY_.thumb) barY_.thumb->setSize(largura, (static_cast<float>(resY) - kBarMargin) / n);
}

void Sliders::SetCircleColorFore(int r, int g, int b) {
    if (mark_) mark_->setFillColor(engine::Color::rgb255(r, g, b));
}

void Sliders::SetCircleColorBack(int r, int g, int b) {
    for (auto* c : circle_) c->setFillColor(engine::Color::rgb255(r, g, b));
}

void Sliders::SetPositionMarkPager(float y, float spacing) {
    modeMark = "circle";
    const auto n = static_cast<float>(circle_.size());
    for (std::size_t k = 0; k < circle_.size(); ++k) {
        // Centres the row on the screen: five dots 50 apart on a width of 640 stand at 220, 270,
        // 320, 370 and 420.
        const float x = static_cast<float>(resX / 2) - n * spacing / 2 + spacing / 2 +
                        static_cast<float>(k) * spacing;
        circle_[k]->setPosition(x, y);
        // The row never moves: dots beyond the screen's edges (thousands of them for a
        // large content) are hidden once, so the draw skips them at no cost.
        circle_[k]->setVisible(x > -kDotRadius && x < static_cast<float>(resX) + kDotRadius);
    }
    // The dots take the place of the horizontal bar.
    for (auto* r : {barX_.frame, barX_.track, barX_.thumb})
        if (r) r->setVisible(false);
    idMark = static_cast<int>(nearest(std::abs(f_x) / resX)) + 1;
    placeMark();
}

// Time of the last press or release on either axis, rounded up to a whole millisecond. Moves do
// not count.
double Sliders::ResetTimeX() const {
    return std::ceil(lastTouchMs_);
}

void Sliders::placeMark() {
    // An empty row has to return here, since std::clamp needs its upper bound to be no less than
    // 1.
    if (!mark_ || circle_.empty()) return;
    // A remembered position past the last page still marks a dot that exists.
    const int k = std::clamp(idMark, 1, static_cast<int>(circle_.size()));
    mark_->setPosition(circle_[static_cast<std::size_t>(k - 1)]->x(),
                       circle_[static_cast<std::size_t>(k - 1)]->y());
}

void Sliders::placeThumb(bool vertical) {
    const Bar& b = vertical ? barY_ : barX_;
    if (!b.thumb) return;
    const double f = vertical ? f_y : f_x;
    const int mode = vertical ? styllus_y : styllus_x;
    const double res = vertical ? resY : resX;
    const int min = vertical ? minLimits_y : minLimits_x;
    const int max = vertical ? maxLimits_y : maxLimits_x;
    // Content starts at its highest position and runs towards lower ones, so the share scrolled is
    // measured down from first. With pages 0 to 4 of 640, a position of -1280 is 1280 / 2560, half
    // way. A span of zero keeps the thumb at the start.
    const double first = mode == 1 ? max : 0.0 - min * res;
    const double span = mode == 1 ? max - min : (max - min) * res;
    const double share = span > 0 ? std::clamp((first - f) / span, 0.0, 1.0) : 0.0;
    const float len = static_cast<float>(res) - kBarMargin;
    const float thumb = vertical ? b.thumb->height() : b.thumb->width();
    const float along = static_cast<float>(res / 2) - len / 2 + thumb / 2 +
                        static_cast<float>(share) * (len - thumb);
    if (vertical)
        b.thumb->setY(along);
    else
        b.thumb->setX(along);
}

void Sliders::began(Axis a, double at, double timeMs) {
    a.move = true;
    distance.start = at;
    timer.start = timeMs / 1000;
    pressMs_ = timeMs;
    lastTouchMs_ = timeMs;
    // Remembers where the content was gripped, so it does not jump to the finger: with f at -640 a
    // press at 500 stores 1140, and a move to 450 gives -690.
    a.offset = at - a.f;
}

void Sliders::moved(Axis a, double at) {
    if (a.move) {
        a.f = at - a.offset;
        if (a.mode == 1) {
            a.f = std::clamp(a.f, static_cast<double>(a.min), static_cast<double>(a.max));
        } else {
            const double first = 0.0 - a.min * a.res;  // 0.0 - keeps -0 out of the save
            const double last = 0.0 - a.max * a.res;
            if (a.f >= first)
                a.f = first;
            else if (a.f <= last)
                a.f = last;
        }
    }
    // Marks the touch as a drag rather than a tap. The flag outlasts the release, until slide
    // finds the content at rest or at a limit.
    if (std::abs(at - distance.start) > distanceAction) action = true;
}

void Sliders::ended(Axis a, double at, double timeMs) {
    // A release without a press on this axis changes nothing.
    if (!a.move) return;
    lastTouchMs_ = timeMs;
    timer.ended = timeMs / 1000;
    timer.result = timer.ended - timer.start;
    distance.ended = at;
    distance.result = at - distance.start;
    const double t = timer.result;
    const double d = distance.result;

    // Press and release in the same instant would divide by zero: such a release counts
    // as a slow drag, which keeps the quarter-page rule.
    const bool instant = t <= 0;
    speed = instant ? 0 : d / t / 4;
    // Dividing the square by d keeps the direction of the drag. A drag of -200 in 0.1 s has speed
    // -500 and a flick of -1250.
    double flick = (instant || d == 0) ? 0 : std::trunc(speed * speed / d);

    if (a.mode == 3 && !a.vertical) {
        const bool tap = d == 0;
        // A tap has no flick of its own, so it aims at the page nearest to the current position:
        // at -1000 with pages of 640 that is -1280. If that page is 0, the target stays as it was.
        if (tap) flick = nearest(a.f / a.res) * a.res;
        // A flick shorter than a page turns at most one page, and only if the drag itself was long
        // enough.
        if (std::abs(flick) < a.res) {
            if (d >= a.quarter)
                a.destino += a.res;
            else if (d <= -a.quarter)
                a.destino -= a.res;
        } else if (!tap) {
            // A strong flick can pass several pages: -1250 from page 0 rounds to -1280, two pages
            // on.
            a.destino = nearest((flick + a.destino) / a.res) * a.res;
        } else {
            a.destino = flick;
        }
    } else if (a.mode == 2 || a.mode == 3) {
        // One page at most, however fast the drag. The target may land beyond the last page; slide
        // pulls it back.
        if (d > a.quarter)
            a.destino += a.res;
        else if (d < -a.quarter)
            a.destino -= a.res;
    } else if (!a.vertical) {
        const double heldMs = timeMs - pressMs_;
        a.destino = (heldMs > 0 && heldMs < kHoldMs) ? d * kThrowFactor / heldMs : 0;
    } else {
        // Glides on from where the content was let go: 300 pixels in 0.5 s add 75.
        a.destino = d != 0 ? a.f + flick : a.f;
    }
    a.move = false;
}

double Sliders::slide(Axis a) {
    if (a.move) {
        placeThumb(a.vertical);
        return a.f;
    }
    // A faster release gives a smaller divisor: a speed of 600 gives 5, and from 960 on it stays
    // at 2.
    const double divisor = std::clamp(kSlowestDivisor - std::abs(speed / kSpeedPerDivisor),
                                      kFastestDivisor, kSlowestDivisor);
    const int step = easy(a.destino, a.f, divisor);
    a.f += step;
    const double first = a.mode == 1 ? a.max : 0.0 - a.min * a.res;
    const double last = a.mode == 1 ? a.min : 0.0 - a.max * a.res;
    // Reaching a limit also moves the target there. Without that, a target set beyond the edge
    // would keep pulling at the content on later calls.
    if (a.f >= first) {
        a.f = first;
        a.destino = a.f;
        action = false;
    } else if (a.f <= last) {
        a.f = last;
        a.destino = a.f;
        action = false;
    }
    // In mode 1 the position is not counted in pages, so the mark stays put.
    if (!a.vertical && a.mode != 1) {
        idMark = static_cast<int>(nearest(std::abs(a.f) / a.res)) + 1;
        placeMark();
    }
    if (step == 0) action = false;
    placeThumb(a.vertical);
    return a.f;
}

void Sliders::BeganX(const engine::TouchEvent& e) {
    began(axisX(), e.x, e.timeMs);
}
void Sliders::MovedX(const engine::TouchEvent& e) {
    moved(axisX(), e.x);
}
void Sliders::EndedX(const engine::TouchEvent& e) {
    ended(axisX(), e.x, e.timeMs);
}
double Sliders::SliderX() {
    return slide(axisX());
}

// Sets the target along with the position; otherwise slide would glide back to the old target.
void Sliders::LastPositionX(double position) {
    f_x = position;
    destino_x = position;
}

// Pages count from 1, and positions are negative, hence the abs: -1280 with pages of 640 is page
// 3.
int Sliders::GetPagerX() const {
    return static_cast<int>(nearest(std::abs(f_x) / resX)) + 1;
}

void Sliders::BeganY(const engine::TouchEvent& e) {
    began(axisY(), e.y, e.timeMs);
}
void Sliders::MovedY(const engine::TouchEvent& e) {
    moved(axisY(), e.y);
}
void Sliders::EndedY(const engine::TouchEvent& e) {
    ended(axisY(), e.y, e.timeMs);
}
double Sliders::SliderY() {
    return slide(axisY());
}

void Sliders::LastPositionY(double position) {
    f_y = position;
    destino_y = position;
}

int Sliders::GetPagerY() const {
    return static_cast<int>(nearest(std::abs(f_y) / resY)) + 1;
}

}  // namespace hangman
