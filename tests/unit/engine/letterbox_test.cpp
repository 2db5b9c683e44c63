/*
 * Checks how a window of any shape shows the 640 x 960 content: one scale for both axes, equal
 * bars on the two spare sides, and points mapped between window and content in both directions.
 */
#include "engine/display/letterbox.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    int windowW, windowH;
    float scale, offsetX, offsetY;
    float originX, originY, actualW, actualH;
};

TEST(Letterbox, FitsTheContentAndReportsTheVisibleArea) {
    // In the last row the height decides: 480 / 960 gives scale 0.5, the content is 320 wide and
    // each bar is (900 - 320) / 2 = 290. In content units the view starts at -290 / 0.5 = -580 and
    // is 900 / 0.5 = 1800 wide.
    const Case cases[] = {
        {"exact", 640, 960, 1, 0, 0, 0, 0, 640, 960},
        {"half size", 320, 480, 0.5f, 0, 0, 0, 0, 640, 960},
        {"wide: bars left and right", 1280, 960, 1, 320, 0, -320, 0, 1280, 960},
        {"tall: bars above and below", 640, 1280, 1, 0, 160, 0, -160, 640, 1280},
        {"wide and small", 900, 480, 0.5f, 290, 0, -580, 0, 1800, 960},
    };
    for (const Case& c : cases) {
        const engine::Letterbox box = engine::computeLetterbox(c.windowW, c.windowH);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.what;
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.what;
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.what;
        const engine::ScreenArea a = box.visibleArea();
        EXPECT_FLOAT_EQ(a.originX, c.originX) << c.what;
        EXPECT_FLOAT_EQ(a.originY, c.originY) << c.what;
        EXPECT_FLOAT_EQ(a.actualWidth, c.actualW) << c.what;
        EXPECT_FLOAT_EQ(a.actualHeight, c.actualH) << c.what;
    }
}

TEST(Letterbox, WindowAndLogicalPointsMapBothWays) {
    const engine::Letterbox box = engine::computeLetterbox(1280, 960);
    const engine::Point logical = box.windowToLogical({320, 0});
    EXPECT_FLOAT_EQ(logical.x, 0);
    EXPECT_FLOAT_EQ(box.windowToLogical({100, 10}).x, -220) << "the bars map outside 0..640";
    const engine::Point back = box.logicalToWindow(box.windowToLogical({777, 555}));
    EXPECT_FLOAT_EQ(back.x, 777);
    EXPECT_FLOAT_EQ(back.y, 555);
}

TEST(Letterbox, EmptyWindowKeepsAUsableScale) {
    // Fitting to a window of no size would give scale 0, and mapping a window point back would
    // divide by it.
    const engine::Letterbox box = engine::computeLetterbox(0, 0);
    EXPECT_FLOAT_EQ(box.scale, 1);
}

}  // namespace
