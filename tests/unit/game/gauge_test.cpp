/*
 * Checks a bar gauge by reading back its shapes, text and count after each operation. The fixture
 * supplies a full gauge of 300 units at x 170, and the tests then use it up, refill, divide, hide
 * or recolour it. Fill width, percentage text and count are checked separately because they need
 * not agree: recharging resets the text and count but leaves the fill where it was.
 */
#include "ui/gauge.h"

#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/display/resources.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "support/fake_resources.h"

namespace hangman {
namespace {

class GaugeTest : public testing::Test {
protected:
    GaugeTest() { gauge.create(170, 400, 300, 60); }
    // Texts need a renderer only to draw; the gauge's rules never draw.
    testsupport::FakeResources pictures{testsupport::FakeResources::Texts::None,
                                        testsupport::FakeResources::Pictures::None};
    engine::Group group;
    // Declared after group and pictures because its constructor takes both: members are built in
    // declaration order and destroyed in reverse.
    Gauge gauge{group, pictures};
};

TEST_F(GaugeTest, CreateLaysOutTheBar) {
    EXPECT_DOUBLE_EQ(gauge.count, 300);
    EXPECT_DOUBLE_EQ(gauge.initLenght, 300);
    // The fill starts one unit inside the left edge, at 170 + 1. With its anchor at 0, x is its
    // left end, so a smaller width moves only the right end.
    EXPECT_FLOAT_EQ(gauge.fill()->width(), 299);
    EXPECT_FLOAT_EQ(gauge.fill()->height(), 58);
    EXPECT_FLOAT_EQ(gauge.fill()->x(), 171);
    EXPECT_FLOAT_EQ(gauge.fill()->anchorX(), 0);
    EXPECT_FLOAT_EQ(gauge.fill()->alpha(), 0.8f);
    EXPECT_EQ(gauge.background()->fillColor(), engine::Color::rgb255(255, 0, 0));
    EXPECT_NEAR(gauge.text()->style().size, 43.33, 0.01);
    EXPECT_FLOAT_EQ(gauge.text()->x(), 320);
    EXPECT_FLOAT_EQ(gauge.text()->y(), 428);
    EXPECT_EQ(gauge.text()->text(), "");
    // background, two shade lines, fill, text
    ASSERT_EQ(group.numChildren(), 5);
    EXPECT_EQ(gauge.fill()->parent(), &group.child(3));  // inside its clip
    EXPECT_EQ(&group.child(4), gauge.text());
}

TEST_F(GaugeTest, ConsumeShowsTheUsedShare) {
    const struct {
        double amount;
        float fill;
        const char* text;
        bool empty;
    } cases[] = {
        {100, 200, "33%", false},
        {300, 0, "100%", true},
        {0, 300, "0%", false},
        {37.5, 262.5f, "12%", false},  // 1 word of 8: the half rounds down here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // A new gauge per row keeps each amount independent of the rows before. Using 100 of 300
        // leaves a fill of 200 and shows 33%.
        Gauge g(group, pictures);
        g.create(170, 400, 300, 60);
        EXPECT_EQ(g.consume(c.amount), c.empty);
        EXPECT_FLOAT_EQ(g.fill()->width(), c.fill);
        EXPECT_EQ(g.text()->text(), c.text);
        EXPECT_GE(g.count, 0);
    }
}

TEST_F(GaugeTest, FixRoundsHalvesUp) {
    // 37.5 / 300 is 12.5%, shown here as 13% but as 12% by consume, so the two roundings must not
    // be merged.
    EXPECT_FALSE(gauge.fix(37.5));  // 1 word of 8
    EXPECT_EQ(gauge.text()->text(), "13%");
    EXPECT_FLOAT_EQ(gauge.fill()->width(), 262.5f);

    // The amount is measured from the full bar, not from the fill of the previous call, so 0
    // widens it from 262.5 back to 300.
    EXPECT_TRUE(gauge.fix(0));  // after a reset
    EXPECT_EQ(gauge.text()->text(), "0%");
    EXPECT_FLOAT_EQ(gauge.fill()->width(), 300);
    EXPECT_DOUBLE_EQ(gauge.count, 0);
}

TEST_F(GaugeTest, RechargeKeepsTheFill) {
    gauge.consume(150);
    gauge.recharge();
    EXPECT_EQ(gauge.text()->text(), "100%");
    EXPECT_DOUBLE_EQ(gauge.count, 300);
    EXPECT_FLOAT_EQ(gauge.fill()->width(), 150);
}

TEST_F(GaugeTest, DividersAndVisibility) {
    // Dividers stand at 170 + 100 and 170 + 200. The bar's end at 470 gets none, so three sections
    // need two dividers.
    gauge.divide(100);
    ASSERT_EQ(gauge.parts.size(), 2u);
    EXPECT_FLOAT_EQ(gauge.parts[0]->x(), 270);
    EXPECT_FLOAT_EQ(gauge.parts[1]->x(), 370);
    gauge.hide();
    EXPECT_FALSE(gauge.background()->visible());
    EXPECT_FALSE(gauge.text()->visible());
    EXPECT_FALSE(gauge.parts[1]->visible());
    gauge.show();
    EXPECT_TRUE(gauge.fill()->visible());
    EXPECT_TRUE(gauge.parts[0]->visible());
}

TEST_F(GaugeTest, ColoursAndOpacities) {
    gauge.backGroundColor(76, 31, 0);
    gauge.colorBorder(102, 51, 0, 0.5f);
    gauge.foreGroundColor(171, 117, 48, 0.9f);
    gauge.textColor(255, 255, 200);
    EXPECT_EQ(gauge.background()->fillColor(), engine::Color::rgb255(76, 31, 0));
    EXPECT_EQ(gauge.background()->strokeColor(), engine::Color::rgb255(102, 51, 0));
    EXPECT_FLOAT_EQ(gauge.background()->alpha(),
                    0.5f);  // the border's opacity goes to the background
    EXPECT_FLOAT_EQ(gauge.fill()->alpha(), 0.9f);
    EXPECT_EQ(gauge.text()->color(), engine::Color::rgb255(255, 255, 200));
}

}  // namespace
}  // namespace hangman
