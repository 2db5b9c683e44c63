/*
 * Scrolls two copies of a picture along one axis, each jumping to the far end once it leaves its
 * range. Create has to run first, because it loads the copies and takes their size. Orientation
 * has to come before SetPosition, which reads the direction to choose the side where the second
 * copy waits. Update then moves both.
 */
#include "ui/parallax.h"

#include "engine/display/group.h"
#include "engine/display/image.h"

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
    // An empty direction, the default, counts as vertical, as does any text but "horizontal".
    if (direction == "horizontal")
        copies_[1]->setPosition(widthOn ? x - width : x - kScreenW, y);
    else
        copies_[1]->setPosition(x, heightOn ? y - height : y - kScreenH);
}

void Parallax::Update() {
    for (auto* copy : copies_) {
        if (!copy) continue;
        if (direction == "horizontal") {
            float x = copy->x() + speed;
            const float limit = widthOn ? width - 1 : kScreenW - 1;
            // A picture 800 wide runs from -801 to 799: at speed -1 a copy at -801 reaches -802
            // and reappears at 799. A picture of 640 or less runs from -639 to 639.
            const float low = widthOn ? -width - 1 : -(kScreenW - 1);
            if (x < low)
                x = limit;
            else if (x > limit)
                x = low;
            copy->setX(x);
        } else {
            float y = copy->y() + speed;
            const float limit = heightOn ? height - 1 : kScreenH - 1;
            const float low = heightOn ? -height - 1 : -(kScreenH - 1);
            if (y < low)
                y = limit;
            else if (y > limit)
                y = low;
            copy->setY(y);
        }
    }
}

}  // namespace hangman
