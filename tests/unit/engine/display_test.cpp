/*
 * Builds small display trees in memory and checks how they answer touches, keep their order, free
 * removed objects, draw, and lay out text, pictures and stage layers. Touch points are given in
 * the root's coordinates and tested against objects through the transforms of their parents.
 * Drawing goes the other way: a test passes a starting matrix and alpha to drawSelf, the tree
 * combines them on the way down, and a recording painter keeps the calls for the test to read.
 * Fake resources stand in for fonts and image files, so the expected sizes are round numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "display_fakes.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/layout_check.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "support/fake_resources.h"

namespace {

using engine::Group;
using engine::Point;
using engine::Rect;

// The point is in stage coordinates, not in those of the group or the rect.
struct HitCase {
    const char* what;
    Point at;
    bool hits;
};

// A 100 x 40 rectangle at (200, 300) in a group at (100, 0) scaled by 2: on the stage its
// centre is at (500, 600) and it spans 200 x 80.
class HitTest : public ::testing::Test {
protected:
    HitTest() {
        group_ = &root_.add<Group>();
        group_->setPosition(100, 0);
        group_->setScale(2, 2);
        rect_ = &group_->add<Rect>(100, 40);
        rect_->setPosition(200, 300);
    }
    Group root_;
    // Borrowed pointers: the tree under root_ owns both objects, and they hold as long as nothing
    // removes them.
    Group* group_;
    Rect* rect_;
};

TEST_F(HitTest, ThroughScaledGroup) {
    // The box spans 400 to 600 across and 560 to 640 down, so the points near an edge sit one unit
    // to either side of it. The last one would hit only if the group's move and scale were left
    // out.
    const HitCase cases[] = {
        {"centre", {500, 600}, true},           {"inside right edge", {599, 600}, true},
        {"past right edge", {601, 600}, false}, {"inside top", {500, 561}, true},
        {"above", {500, 559}, false},           {"unscaled spot", {200, 300}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rect_->hitTest(c.at), c.hits) << c.what;
}

TEST_F(HitTest, AnchorMovesTheBox) {
    // The box now runs from (500, 600) to (700, 680) on the stage, which puts (699, 679) just
    // inside the far corner.
    rect_->setAnchor(0, 0);  // (200, 300) is now the top-left corner
    EXPECT_TRUE(rect_->hitTest({500, 601}));
    EXPECT_TRUE(rect_->hitTest({699, 679}));
    EXPECT_FALSE(rect_->hitTest({499, 601}));
}

TEST_F(HitTest, RotationTurnsTheBox) {
    // On the stage that is 80 x 200 about (500, 600): 460 to 540 across and 500 to 700 down. So
    // (500, 690) comes in and (590, 600), inside before the turn, drops out.
    rect_->setRotation(90);  // now 40 wide and 100 tall in group units
    EXPECT_TRUE(rect_->hitTest({500, 690}));
    EXPECT_FALSE(rect_->hitTest({590, 600}));
    group_->setRotation(90);  // the group turns about its origin (100, 0)
    // Undone so that the next points test the group's turn alone.
    rect_->setRotation(0);
    // Group point (200, 300) scaled to (400, 600), turned 90 degrees: (-600, 400), + origin.
    EXPECT_TRUE(rect_->hitTest({-500, 400}));
    // The centre from before the group turned.
    EXPECT_FALSE(rect_->hitTest({500, 600}));
}

TEST_F(HitTest, AHitBoxLeavesTheRimOut) {
    // Content box 100 x 40 shows at (400..600, 560..640); its face is (10..90, 5..35).
    rect_->setHitBox(engine::Bounds{10, 5, 90, 35});
    // A target needs a handler to be collected. Neither group_ nor root_ has one here, so a hit
    // finds exactly one object.
    rect_->setTouchHandler([](const engine::TouchEvent&) { return true; });
    // Scaled by 2 from (400, 560), the face covers (420, 570) to (580, 630). The corner point lies
    // one unit inside it, and the three rim points lie in the content box but off the face.
    const HitCase cases[] = {{"face", {500, 600}, true},
                             {"face corner", {421, 571}, true},
                             {"left rim", {410, 600}, false},
                             {"lip below", {500, 635}, false},
                             {"right rim", {590, 600}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(rect_->hitTest(c.at), c.hits) << c.what;
        std::vector<engine::DisplayObject*> found;
        // The touch walk must respect the hit box just as hitTest does.
        root_.collectTouchTargets(c.at, found);
        EXPECT_EQ(found.size(), c.hits ? 1u : 0u) << c.what;
    }
}

TEST_F(HitTest, HiddenNeverHitsButTransparentDoes) {
    // Alpha 0 stops the drawing but not the touches, so an invisible rect can still serve as a
    // touch area.
    rect_->setAlpha(0);
    EXPECT_TRUE(rect_->hitTest({500, 600}));
    // Hiding the group is enough: the rect's own flag stays set, yet it no longer hits.
    group_->setVisible(false);
    EXPECT_FALSE(rect_->hitTest({500, 600}));
}

TEST_F(HitTest, TouchTargetsTopmostFirstAndGroupsAfterTheirChildren) {
    auto& top = group_->add<Rect>(100, 40);
    top.setPosition(200, 300);
    auto& hidden = group_->add<Rect>(100, 40);
    hidden.setPosition(200, 300);
    hidden.setVisible(false);
    // Even the hidden rect gets a handler, so it is missing from the result because it is hidden
    // and for no other reason. The casts give the braced list a single element type.
    for (engine::DisplayObject* o :
         {static_cast<engine::DisplayObject*>(rect_), static_cast<engine::DisplayObject*>(&top),
          static_cast<engine::DisplayObject*>(&hidden),
          static_cast<engine::DisplayObject*>(group_)}) {
        o->setTouchHandler([](const engine::TouchEvent&) { return false; });
    }
    std::vector<engine::DisplayObject*> found;
    root_.collectTouchTargets({500, 600}, found);
    ASSERT_EQ(found.size(), 3u);
    // top was added after rect_ and so lies above it; the group follows its children.
    EXPECT_EQ(found[0], &top);
    EXPECT_EQ(found[1], rect_);
    EXPECT_EQ(found[2], group_);
}

TEST(Shapes, CircleAndRoundedCornersHitOnlyInside) {
    engine::Circle circle(50);
    circle.setPosition(100, 100);
    // 49 units from the centre with a radius of 50. The next point is 40 off on both axes, about
    // 56.6 away.
    EXPECT_TRUE(circle.hitTest({100, 149}));
    EXPECT_FALSE(circle.hitTest({140, 140}));  // inside the box, outside the circle
    engine::RoundedRect round(100, 100, 20);
    round.setPosition(50, 50);
    // The corner's arc is centred at (20, 20) with radius 20, and (1, 1) is about 26.9 from there.
    // The other point lies on the straight part of the left side.
    EXPECT_FALSE(round.hitTest({1, 1}));
    EXPECT_TRUE(round.hitTest({10, 50}));
}

TEST(Group, OrderRemovalAndDeferredDeletion) {
    Group root;
    auto& a = root.add<Rect>(1, 1);
    auto& b = root.add<Rect>(1, 1);
    // The first argument is the index, the rest build the rect. The order goes from c, a, b to c,
    // b, a after toFront, and to b, c, a after toBack.
    auto& c = root.addAt<Rect>(0, 1, 1);
    EXPECT_EQ(root.indexOf(c), 0);
    a.toFront();
    EXPECT_EQ(root.indexOf(a), 2);
    b.toBack();
    EXPECT_EQ(root.indexOf(b), 0);

    // Taken before the removal, because a itself must not be touched once it has been deleted.
    std::weak_ptr<void> aliveA = a.alive();
    {
        // While the guard lives, a removed child is just marked, so code walking the children does
        // not lose the one it stands on. The end of the scope deletes it.
        Group::RemovalGuard guard(root);
        a.removeSelf();
        EXPECT_FALSE(aliveA.expired()) << "deleted inside a guarded walk";
        EXPECT_TRUE(a.removalPending());
    }
    EXPECT_TRUE(aliveA.expired());
    EXPECT_EQ(root.numChildren(), 2);

    std::weak_ptr<void> aliveB = b.alive();
    b.removeSelf();
    EXPECT_TRUE(aliveB.expired()) << "outside a walk removal is immediate";
}

TEST(Group, AdoptMovesBetweenGroupsAndCountsDescendants) {
    Group root;
    auto& left = root.add<Group>();
    auto& right = root.add<Group>();
    auto& r = left.add<Rect>(10, 10);
    // The object itself moves, so r stays valid. The count below takes in left, right and r.
    right.adopt(r);
    EXPECT_EQ(left.numChildren(), 0);
    EXPECT_EQ(r.parent(), &right);
    EXPECT_EQ(root.countDescendants(), 3);
}

TEST(Group, BoundsFollowChildren) {
    Group root;
    auto& g = root.add<Group>();
    g.setPosition(10, 20);
    auto& r = g.add<Rect>(100, 50);
    r.setAnchor(0, 0);
    r.setPosition(5, 5);
    // Given in the parent's coordinates: the rect spans 5 to 105 by 5 to 55 inside g, and g's
    // position (10, 20) shifts that to 15 to 115 by 25 to 75.
    const engine::Bounds b = g.contentBounds();
    EXPECT_FLOAT_EQ(b.xMin, 15);
    EXPECT_FLOAT_EQ(b.yMax, 75);
    EXPECT_FLOAT_EQ(g.width(), 100);
}

TEST(Draw, SkipsHiddenTransparentAndOffScreenAndInheritsAlpha) {
    testsupport::FakeResources res;
    enginetest::RecordingPainter painter(res);
    Group root;
    auto& shown = root.add<Rect>(10, 10);
    shown.setPosition(100, 100);
    shown.setAlpha(0.5f);
    root.add<Rect>(10, 10).setVisible(false);
    root.add<Rect>(10, 10).setAlpha(0);
    root.add<Rect>(10, 10).setPosition(2000, 100);  // beyond the window
    auto& inBar = root.add<Rect>(10, 10);
    inBar.setPosition(-5, 100);  // half outside the logical screen: still drawn
    root.setAlpha(0.5f);
    // The caller passes in root's own matrix and alpha, and drawSelf must not apply them again:
    // 0.5 * 0.5 gives 0.25 for the first child, where a second round would give 0.125.
    root.drawSelf(painter, {root.localMatrix(), root.alpha()});
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_FLOAT_EQ(painter.calls[0].color.a, 0.25f);
}

TEST(Text, RendersOnlyWhenTextOrStyleChange) {
    testsupport::FakeResources res;
    enginetest::RecordingPainter painter(res);
    engine::Text text(res, "abc", {"", 20});
    EXPECT_EQ(text.renderCount(), 0) << "rendering waits until it is needed";
    // Three letters at 10 each. Measuring and the draws that follow share one render.
    EXPECT_FLOAT_EQ(text.width(), 30);
    text.drawSelf(painter, {});
    text.drawSelf(painter, {});
    // Setting the same text or size again changes nothing, and a new colour needs no new render.
    text.setText("abc");
    text.setColor({1, 0, 0, 1});
    text.setFontSize(20);
    text.drawSelf(painter, {});
    EXPECT_EQ(text.renderCount(), 1);
    text.setText("abcd");
    text.setFontSize(30);
    // Asking for the height is enough to bring the pending render about, without a draw.
    EXPECT_FLOAT_EQ(text.height(), 30);
    EXPECT_EQ(text.renderCount(), 2) << "changes between two draws render once";
    EXPECT_FLOAT_EQ(painter.calls.back().color.g, 0) << "colour applied when drawn";
}

// Records triangles vertex by vertex and pictures with their colour.
class PlatePainter : public enginetest::RecordingPainter {
public:
    using RecordingPainter::RecordingPainter;
    // Copies the vertices out, as the pointer is the caller's. The call is not passed on to the
    // base class, so plates do not show up in calls.
    void drawTriangles(const engine::Vertex* v, int count, const engine::Texture*,
                       engine::BlendMode) override {
        plates.emplace_back(v, v + count);
    }
    void drawTexture(const engine::Texture& t, const engine::TextureRegion& r,
                     const engine::Matrix& world, float w, float h, engine::Color color,
                     engine::BlendMode blend) override {
        glyphs.push_back(color);
        RecordingPainter::drawTexture(t, r, world, w, h, color, blend);
    }
    std::vector<std::vector<engine::Vertex>> plates;
    std::vector<engine::Color> glyphs;
};

// Contrast ratio of two colours, from 1 for equal ones to 21 for black on white, whichever comes
// first. Channels are taken as 0 to 1 and alpha is ignored.
double ratio(const engine::Color& x, const engine::Color& y) {
    auto lum = [](const engine::Color& c) {
        // Undoes the sRGB curve, since luminance is a weighted sum of linear light.
        auto ch = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
    };
    const double a = lum(x), b = lum(y);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(Text, HighContrastStandsEachTextOnAPlateThatSetsItOff) {
    // The middling colours are the close calls. The grey reaches about 5.3 on black but 3.9 on
    // white. The red reaches only about 4.47 even on pure white, short of the 4.5 asked for below,
    // which is why the glyph colour is measured as drawn and not as set.
    const struct {
        const char* what;
        engine::Color color;
        bool darkPlate;
    } cases[] = {{"white", engine::Color::white(), true},
                 {"light yellow", engine::Color::rgb255(255, 236, 140), true},
                 {"brown", engine::Color::rgb255(111, 101, 73), false},
                 {"black", engine::Color::black(), false},
                 {"middling grey", engine::Color::rgb255(128, 128, 128), true},
                 {"middling red", engine::Color::rgb255(230, 40, 40), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::FakeResources res;
        PlatePainter painter(res);
        engine::Group root;
        auto& text = root.add<engine::Text>(res, "abcd", engine::TextStyle{"", 20});
        text.setColor(c.color);
        text.setPosition(320, 100);  // its box: (300, 90) to (340, 110)
        root.drawSelf(painter, {root.localMatrix(), 0.5f});
        EXPECT_TRUE(painter.plates.empty()) << "off: the text as it always was";
        ASSERT_EQ(painter.glyphs.size(), 1u);

        // Switched on after the text was made and drawn once: the same object must follow the
        // setting at its next draw.
        res.setHighContrastText(true);
        painter.glyphs.clear();
        root.drawSelf(painter, {root.localMatrix(), 0.5f});
        ASSERT_EQ(painter.plates.size(), 1u);
        ASSERT_EQ(painter.glyphs.size(), 1u) << "the plate first, then the glyphs on it";
        // The plate's extent is gathered from its vertices, so the test does not depend on how it
        // is cut into triangles. It must reach at least 5 beyond the text on each side.
        engine::Bounds plate;
        for (const engine::Vertex& v : painter.plates[0]) plate.add(v.position);
        EXPECT_LE(plate.xMin, 300 - 5);
        EXPECT_GE(plate.xMax, 340 + 5);
        EXPECT_LE(plate.yMin, 90 - 5);
        EXPECT_GE(plate.yMax, 110 + 5);
        const engine::Color under = painter.plates[0][0].color;
        EXPECT_EQ(under.r < 0.5f, c.darkPlate);
        EXPECT_FLOAT_EQ(under.a, 0.5f) << "it fades with the text";
        EXPECT_GE(ratio(painter.glyphs[0], under), 4.5);
        EXPECT_FLOAT_EQ(painter.glyphs[0].a, 0.5f);
    }
}

TEST(Text, HighContrastLeavesOutTheDarkCopyUnderALighterTwin) {
    testsupport::FakeResources res;
    PlatePainter painter(res);
    engine::Group root;
    auto& copy = root.add<engine::Text>(res, "Play", engine::TextStyle{"", 40});
    copy.setColor(engine::Color::black());
    // Three units right of and below the white text added next, the usual way to fake a shadow.
    copy.setPosition(323, 203);
    auto& text = root.add<engine::Text>(res, "Play", engine::TextStyle{"", 40});
    text.setPosition(320, 200);
    auto& elsewhere = root.add<engine::Text>(res, "Play", engine::TextStyle{"", 40});
    elsewhere.setColor(engine::Color::black());
    elsewhere.setPosition(320, 600);  // the same word apart: a text of its own
    EXPECT_TRUE(copy.shown());
    res.setHighContrastText(true);
    // Decided from the tree and the setting, before anything is drawn.
    EXPECT_FALSE(copy.shown());
    EXPECT_TRUE(text.shown());
    EXPECT_TRUE(elsewhere.shown());
    root.drawSelf(painter, {root.localMatrix(), 1});
    // One plate and one run of glyphs each for text and elsewhere.
    EXPECT_EQ(painter.plates.size(), 2u);
    ASSERT_EQ(painter.glyphs.size(), 2u);
    EXPECT_TRUE(painter.glyphs[0].isWhite()) << "the copy draws nothing";
    EXPECT_EQ(engine::checkLayout(root, 640, 960).texts.size(), 2u)
        << "nor does the layout walk see it";
}

TEST(Text, HighContrastPlatesStopShortOfTheLineAbove) {
    testsupport::FakeResources res;
    res.setHighContrastText(true);
    PlatePainter painter(res);
    engine::Group root;
    root.add<engine::Text>(res, "abcd", engine::TextStyle{"", 20}).setPosition(320, 100);
    // The lines are 20 tall, so the first covers 90 to 110 and the second 115 to 135. The gap of 5
    // is all the room the second plate has above its glyphs.
    root.add<engine::Text>(res, "efgh", engine::TextStyle{"", 20}).setPosition(320, 125);
    root.drawSelf(painter, {root.localMatrix(), 1});
    ASSERT_EQ(painter.plates.size(), 2u);
    engine::Bounds first, second;
    for (const engine::Vertex& v : painter.plates[0]) first.add(v.position);
    for (const engine::Vertex& v : painter.plates[1]) second.add(v.position);
    // Drawing order makes the difference: the second line's plate and glyphs go over whatever the
    // first plate covers, but a second plate reaching above 110 would hide glyphs already drawn.
    EXPECT_GT(first.yMax, 115) << "the first may run under the second line, drawn after it";
    EXPECT_GE(second.yMin, 110 - 0.01f) << "the second leaves the first line's glyphs (to 110)";
    EXPECT_LE(second.yMin, 115) << "but still covers its own";
}

TEST(Image, SizesMissingFilesAndSheets) {
    testsupport::FakeResources res;
    engine::Image natural(res, "data/a.png");
    EXPECT_TRUE(natural.loaded());
    EXPECT_FLOAT_EQ(natural.width(), 100);
    engine::Image sized(res, "data/a.png", 30, 20);
    EXPECT_FLOAT_EQ(sized.height(), 20);
    engine::Image missing(res, "data/missing.png");
    EXPECT_FALSE(missing.loaded());

    auto sheet = engine::ImageSheet::uniform(res, "data/a.png", 25, 25);  // 4 x 2 frames
    ASSERT_EQ(sheet->frameCount(), 8);
    // Frames count from 1, row by row: number 6 is the second in the second row of four, so both
    // its x and y are 25.
    EXPECT_EQ(sheet->frame(6).x, 25);
    EXPECT_EQ(sheet->frame(6).y, 25);
    auto named = engine::ImageSheet::named(res, "data/a.png",
                                           {{"open", 0, 0, 50, 50}, {"close", 50, 0, 50, 50}});
    EXPECT_EQ(named->frameNumber("close"), 2);
    // As numbers start at 1, 0 is free to mean that there is no such name.
    EXPECT_EQ(named->frameNumber("nope"), 0);
}

TEST(Sprite, PlaysSequencesByTimeAndStopsAfterItsLoops) {
    testsupport::FakeResources res;
    auto sheet = engine::ImageSheet::uniform(res, "data/a.png", 25, 25);
    // walk shows four frames in 400 units of time, 100 each, and runs once. frame() counts within
    // the sequence, while sheetFrame() gives the number on the sheet.
    engine::Sprite sprite(sheet, {{"walk", {1, 2, 3, 4}, 400, 1}, {"rest", {8}, 0, 0}});
    EXPECT_EQ(sprite.sheetFrame(), 1);
    sprite.play();
    sprite.advance(1000);  // learns the start time
    // 250 after the start falls in the third step, 200 to 300.
    sprite.advance(1250);
    EXPECT_EQ(sprite.frame(), 3);
    // 500 is past the single loop of 400, so the sprite stops and stays on its last frame.
    sprite.advance(1500);
    EXPECT_EQ(sprite.frame(), 4);
    EXPECT_FALSE(sprite.isPlaying()) << "one loop only";
    sprite.setSequence("rest");
    EXPECT_EQ(sprite.sheetFrame(), 8);
    engine::Sprite titled(
        engine::ImageSheet::named(res, "data/a.png",
                                  {{"open", 0, 0, 50, 50}, {"close", 50, 0, 50, 50}}),
        {{"open", {1}, 0, 0}, {"close", {2}, 0, 0}});
    titled.setSequence("close");
    EXPECT_EQ(titled.sheetFrame(), 2);
    // Choosing by name moves the sprite back to the first picture, although the sequence set last
    // was close.
    titled.setFrame(std::string_view("open"));
    EXPECT_EQ(titled.sheetFrame(), 1);
}

TEST(Stage, LayersInDrawingOrderAndAllButTheBandsClipped) {
    engine::Stage stage;
    EXPECT_EQ(stage.indexOf(stage.sceneLayer()), 0);
    EXPECT_EQ(stage.indexOf(stage.effects()), 1);
    EXPECT_EQ(stage.indexOf(stage.global()), 2);
    EXPECT_EQ(stage.indexOf(stage.overlay()), 3);
    // Sets the clip of three layers at once; global is left open on purpose, as the last check
    // shows.
    stage.setContentArea(320, 480);
    for (engine::Group* layer : {&stage.sceneLayer(), &stage.effects(), &stage.overlay()}) {
        // Has to stop the test on failure, because the next lines read the clip's value.
        ASSERT_TRUE(layer->clip().has_value()) << layer->name();
        EXPECT_EQ(layer->clip()->xMax, 320);
        EXPECT_EQ(layer->clip()->yMax, 480);
    }
    EXPECT_FALSE(stage.global().clip().has_value()) << "the letterbox bands lie outside";
}

}  // namespace

TEST(Draw, BordersOfRoundedShapesAreDrawnAtEverySize) {
    // The two edges of a border must pair up point for point, whatever the radii.
    testsupport::FakeResources res;
    // The radii run from square corners to 40, more than half the height of 70, and a border of 9
    // is wider than some of the corners it goes round.
    for (float radius : {0.0f, 2.0f, 10.0f, 23.0f, 40.0f}) {
        for (float border : {1.0f, 4.0f, 9.0f}) {
            // A new painter for each pair, so the count starts at zero. The two calls expected are
            // the fill and the border.
            enginetest::RecordingPainter painter(res);
            engine::RoundedRect box(400, 70, radius);
            box.setStrokeWidth(border);
            box.setStrokeColor({1, 1, 1, 1});
            box.setFillColor({1, 0, 0, 1});
            box.drawSelf(painter, {});
            EXPECT_EQ(painter.calls.size(), 2u) << "radius " << radius << " border " << border;
            // One more than the radius, so that the first round does not ask for a circle of size
            // zero.
            engine::Circle circle(radius + 1);
            circle.setStrokeWidth(border);
            enginetest::RecordingPainter round(res);
            circle.drawSelf(round, {});
            EXPECT_EQ(round.calls.size(), 2u) << "circle " << radius + 1 << " border " << border;
        }
    }
}
