#pragma once

#include "engine/display/geometry.h"

namespace engine {

// The part of the logical space the window shows: its top-left corner (negative when bars
// show on that side) and its size.
struct ScreenArea {
    float originX = 0, originY = 0;
    float actualWidth = 0, actualHeight = 0;
};

// The logical content scaled uniformly to fit the window and centred in it.
struct Letterbox {
    int windowWidth = 0, windowHeight = 0;
    float contentWidth = 640, contentHeight = 960;
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // window pixels from the window's corner to the content's

    Point windowToLogical(Point window) const;
    Point logicalToWindow(Point logical) const;
    ScreenArea visibleArea() const;
    Bounds visibleBounds() const;
};

Letterbox computeLetterbox(int windowWidth, int windowHeight, float contentWidth = 640,
                           float contentHeight = 960);

}  // namespace engine
