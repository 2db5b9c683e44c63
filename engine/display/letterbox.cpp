/*
 * Fits a content rectangle into a window at one uniform scale, centres it, and converts points and
 * extents between the two spaces using the stored scale and offsets.
 */
#include "engine/display/letterbox.h"

#include <algorithm>

namespace engine {

Letterbox computeLetterbox(int windowWidth, int windowHeight, float contentWidth,
                           float contentHeight) {
    Letterbox box;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    box.contentWidth = contentWidth;
    box.contentHeight = contentHeight;
    // An unusable size keeps the default scale of 1 and zero offsets, so the conversions below
    // still have a non-zero divisor.
    if (windowWidth <= 0 || windowHeight <= 0 || contentWidth <= 0 || contentHeight <= 0) {
        return box;
    }
    // The tighter axis decides. A 1280 x 960 window with 640 x 960 content gives min(2, 1) = 1,
    // and offsetX becomes 320.
    box.scale = std::min(windowWidth / contentWidth, windowHeight / contentHeight);
    box.offsetX = (windowWidth - contentWidth * box.scale) / 2;
    box.offsetY = (windowHeight - contentHeight * box.scale) / 2;
    return box;
}

Point Letterbox::windowToLogical(Point window) const {
    return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
}

Point Letterbox::logicalToWindow(Point logical) const {
    return {logical.x * scale + offsetX, logical.y * scale + offsetY};
}

ScreenArea Letterbox::visibleArea() const {
    // With that 320 offset the visible area starts at x = -320 and is 1280 wide, bars included.
    return {-offsetX / scale, -offsetY / scale, windowWidth / scale, windowHeight / scale};
}

Bounds Letterbox::visibleBounds() const {
    const ScreenArea a = visibleArea();
    return {a.originX, a.originY, a.originX + a.actualWidth, a.originY + a.actualHeight};
}

}  // namespace engine
