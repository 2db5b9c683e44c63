/*
 * Scrolls a band made of two copies of one picture along one axis. Create() comes first, as it
 * loads and measures the copies. The direction must be set before SetPosition(), which puts the
 * second copy one picture or screen length behind the first. Update() then moves both by speed.
 */
#include "ui/parallax.h"

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/resources.h"

namespace hangman {

namespace {
constexpr float kScreenW = 640;
constexpr float kScreenH = 960;
}  // namespace

Parallax::Parallax(engine::Group& group, engine::Resources& resources)
    : group_(group), resources_(resources) {}

void Parallax::Create(const std::string& path) {
    for (auto& copy : copies_) {
        copy = &group_.add<engine::Image>(resources_, path);
        copy->setAnchor(0, 0);
    }
    width = copies_[0]->width();
    height = copies_[0]->height();
    widthOn = width > kScreenW;
    heightOn = height > kScreenH;
}

void Parallax::SetPosition(float x, float y) {
    if (!copies_[0]) return;
    copies_[0]->setPosition(x, y);
    // A direction other than "horizontal", the empty start value included, counts as vertical.
    if (direction == "horizontal")
        copies_[1]->setPosition(widthOn ? x - width : x - kScreenW, y);
    else
        copies_[1]->setPosition(x, heightOn ? y - height : y - kScreenH);
}

void Parallax::Update() {
    if (resources_.reducedMotion()) return;
    // A copy leaving one end comes back at the other.
    const auto step = [this](float at, bool sized, float size, float screen) {
        const float pos = at + speed;
        // For a width of 1280, low is -1281 and limit 1279: at speed 2 a copy at 1278 would reach
        // 1280 and goes to -1281 instead. A picture no larger than the screen uses the screen's
        // size.
        const float limit = sized ? size - 1 : screen - 1;
        const float low = sized ? -size - 1 : -(screen - 1);
        if (pos < low) return limit;
        if (pos > limit) return low;
        return pos;
    };
    for (auto* copy : copies_) {
        if (!copy) continue;
        if (direction == "horizontal")
            copy->setX(step(copy->x(), widthOn, width, kScreenW));
        else
            copy->setY(step(copy->y(), heightOn, height, kScreenH));
    }
}

}  // namespace hangman
