#include "engine/display/layout_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display_fakes.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "support/fake_resources.h"

namespace {

using engine::Group;
using engine::Rect;
using engine::Text;

// Fake texts are 10 units a character and as tall as their size, anchored at the centre.
class LayoutCheck : public ::testing::Test {
protected:
    Text& text(Group& g, const std::string& s, float x, float y, float size = 20) {
        auto& t = g.add<Text>(fonts, s, engine::TextStyle{"", size});
        t.setPosition(x, y);
        return t;
    }
    std::vector<std::string> kinds() {
        std::vector<std::string> out;
        for (const auto& f : engine::checkLayout(root, 640, 960).faults)
            out.push_back(f.kind + ":" + f.text);
        return out;
    }
    testsupport::FakeResources fonts;
    // Declared after fonts, so the texts in the tree are destroyed before the resources they were
    // built with.
    Group root;
    // Added before overlay, which is therefore drawn on top of it.
    Group& scene = root.add<Group>();
    Group& overlay = root.add<Group>();
};

TEST_F(LayoutCheck, TidyScreenPasses) {
    auto& flower = scene.add<Rect>(30, 30);  // drawn first: the board and plate hide it
    flower.setPosition(320, 100);
    flower.setDecoration(true);
    auto& plate = scene.add<Rect>(200, 60);
    plate.setPosition(320, 100);
    text(scene, "PLAY", 320, 100).setFitBox(plate, 4);
    auto& board = scene.add<Rect>(200, 100);
    board.setPosition(320, 600);
    auto& bush = scene.add<Rect>(30, 30);  // under a board, under a free text
    bush.setPosition(320, 600);
    bush.setDecoration(true);
    // The bush was added after the board, so it has to be moved behind it to be hidden.
    bush.toBack();
    text(scene, "FREE", 320, 600);
    text(scene, "SHADOW", 320, 300);
    text(scene, "SHADOW", 322, 302);    // its shadow, the same size
    text(scene, "OFFPAGE", 1000, 300);  // a page waiting aside is not drawn
    text(overlay, "ALERT", 320, 300);   // an alert covers its screen
    auto& hidden = text(scene, "HIDDEN", 320, 300);
    // At alpha 0 it is missing from the report's texts too; drawn, it would collide with SHADOW at
    // the same spot.
    hidden.setAlpha(0);
    const auto report = engine::checkLayout(root, 640, 960);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(report.faults.empty()) << report.faults.front().kind;
    const std::vector<std::string> seen = {"PLAY", "FREE", "SHADOW", "SHADOW", "OFFPAGE", "ALERT"};
    EXPECT_EQ(report.texts, seen);
}

TEST_F(LayoutCheck, ReportsEveryKindOfFault) {
    auto& plate = scene.add<Rect>(60, 40);
    plate.setPosition(320, 100);
    text(scene, "TOO LONG", 320, 100).setFitBox(plate);  // 80 wide on a 60-wide plate
    // 40 wide around x = 630 it reaches 650, across the edge at 640, unlike a text lying wholly
    // outside.
    text(scene, "EDGE", 630, 500);
    text(scene, "ONE", 320, 700);
    // ONE covers x 305 to 335 and TWO 315 to 345, with 15 of their 20 units of height shared; the
    // pair gives one fault, named after the first.
    text(scene, "TWO", 330, 705);
    text(scene, "NAME", 320, 800, 20);
    text(scene, "NAME", 322, 802, 30);  // a shadow left at the old size
    auto& flower = scene.add<Rect>(30, 30);
    flower.setPosition(100, 900);
    flower.setDecoration(true);
    text(scene, "CREDIT", 100, 900);
    auto& button = scene.add<Rect>(40, 40);
    button.setPosition(500, 900);
    // The handler makes this plain square something to touch, which the sun, covering x 490 to
    // 530, partly hides.
    button.setTouchHandler([](const engine::TouchEvent&) { return true; });
    auto& sun = overlay.add<Rect>(40, 40);
    sun.setPosition(510, 900);
    sun.setDecoration(true);
    const std::vector<std::string> expected = {"box:TOO LONG", "screen:EDGE",       "overlap:ONE",
                                               "shadow:NAME",  "decoration:CREDIT", "decoration:"};
    EXPECT_EQ(kinds(), expected);
}

TEST_F(LayoutCheck, ButtonsThatCrossAndPanelsOffTheMiddle) {
    auto control = [&](float x, float y, float w, float h) -> Rect& {
        auto& r = scene.add<Rect>(w, h);
        r.setPosition(x, y);
        r.setTouchHandler([](const engine::TouchEvent&) { return true; });
        return r;
    };
    control(100, 100, 60, 60).setName("play");
    control(150, 100, 60, 60).setName("edit");  // 10 units over the play button
    control(300, 100, 63, 60);
    control(362, 100, 63, 60);    // keys whose rims meet by a unit: fine
    control(500, 100, 100, 100);  // a padlock wholly on its sign: fine
    control(500, 100, 30, 30);
    auto& centred = scene.add<Rect>(400, 300);  // a panel on the middle
    centred.setPosition(321, 500);
    auto& off = scene.add<Rect>(400, 100);
    off.setPosition(290, 800);
    off.setName("hints");
    auto& aside = scene.add<Rect>(400, 100);  // a page waiting off screen
    aside.setPosition(960, 800);
    const auto report = engine::checkLayout(root, 640, 960);
    ASSERT_EQ(report.faults.size(), 2u);
    EXPECT_EQ(report.faults[0].kind, "touch");
    EXPECT_EQ(report.faults[0].other, "play / edit");
    EXPECT_EQ(report.faults[1].kind, "centre");
    EXPECT_EQ(report.faults[1].other, "hints");
}

TEST_F(LayoutCheck, PlacesEachTextOnTheScreenWithItsBox) {
    scene.setPosition(40, 10);  // the scene's own offset counts
    auto& plate = scene.add<Rect>(200, 60);
    plate.setPosition(160, 90);
    auto& caption = text(scene, "PLATE", 160, 90, 30);
    caption.setColor(engine::Color::rgb255(111, 101, 73));
    caption.setFitBox(plate);
    text(scene, "FREE", 100, 300);
    const auto report = engine::checkLayout(root, 640, 960);
    ASSERT_EQ(report.placed.size(), 2u);
    const engine::LayoutText& p = report.placed[0];
    EXPECT_EQ(p.at, (engine::Point{200, 100}));
    EXPECT_EQ(p.size, 30);
    EXPECT_EQ(std::lround(p.r * 255), 111);
    EXPECT_EQ(std::lround(p.b * 255), 73);
    EXPECT_EQ(p.fit.xMin, 100);
    EXPECT_EQ(p.fit.xMax, 300);
    EXPECT_TRUE(report.placed[1].fit.empty());
    EXPECT_EQ(report.placed[1].ink.xMin, 120);  // "FREE": 40 wide about x 100 + 40
    EXPECT_EQ(report.placed[1].ink.yMax, 320);
}

}  // namespace
