/*
 * Exercises a scrolling text view with a measuring function that gives 10 px a byte, so each
 * expected line and offset can be worked out by hand. The tests set a text, then read the wrapped
 * lines and the scroll position from the view, or the Text objects it placed in the parent group.
 * A last test without the fixture counts the measuring calls for very long words.
 */
#include "engine/platform/webview_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/group.h"
#include "engine/display/text.h"
#include "support/fake_resources.h"

namespace engine {
namespace {

// 10 px a byte, so widths are easy to reason about.
float tenPerByte(const std::string& s) {
    return 10.0f * static_cast<float>(s.size());
}

class WebViewViewTest : public ::testing::Test {
protected:
    // 200 wide less 2 x 10 padding: 18 bytes a line; 100 high at 20 a line.
    WebViewStyle style{.font = "", .fontSize = 16, .lineHeight = 20, .padding = 10};
    ViewRect box{50, 100, 200, 100};
    // The view takes the parent, resources, box and style in its constructor, so they are declared
    // before it and outlive it.
    Group parent;
    testsupport::FakeResources resources{testsupport::FakeResources::Texts::Wrapped,
                                         testsupport::FakeResources::Pictures::None};
    WebViewView view{parent, resources, box, style, tenPerByte};

    // The texts on screen, each checked to lie inside the box.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        // The view adds one group to the parent, which is why child 0 can be cast to a Group.
        Group& g = static_cast<Group&>(parent.child(0));
        for (int i = 0; i < g.numChildren(); ++i) {
            auto* t = dynamic_cast<Text*>(&g.child(i));
            // Text objects may be present but hidden; those do not count as shown.
            if (!t || !t->visible()) continue;
            EXPECT_GE(t->y(), box.y);
            EXPECT_LE(t->y() + style.lineHeight, box.y + box.height);
            out.push_back(t->text());
        }
        return out;
    }
};

TEST_F(WebViewViewTest, WrapsWordsToTheBoxWidth) {
    view.setText("one two three four five six seven\n\nlast paragraph here");
    // "one two three four" is exactly 18 bytes, or 180 px, so a line that just fills the width is
    // kept whole. The blank line between the paragraphs stays as an empty entry.
    const std::vector<std::string> expected{"one two three four", "five six seven", "",
                                            "last paragraph", "here"};
    EXPECT_EQ(view.lines(), expected);
}

TEST_F(WebViewViewTest, CutsAWordWiderThanTheBox) {
    view.setText("https://example.org/a/very/long/address ok");
    for (const std::string& line : view.lines()) EXPECT_LE(tenPerByte(line), 180);
    EXPECT_EQ(view.lines().front(), "https://example.or");
    // The address has 39 bytes: two full lines of 18 leave "ess", and " ok" still fits after it.
    EXPECT_EQ(view.lines().back(), "ess ok") << "the rest of the cut word is a word like others";
}

TEST_F(WebViewViewTest, ScrollStaysWithinLimits) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line" + std::to_string(i) + "\n";
    view.setText(text);
    // The newline after line19 does not add an empty 21st line.
    ASSERT_EQ(view.lines().size(), 20u);
    // 20 lines of 20 plus the padding above and below, less the box's 100.
    EXPECT_FLOAT_EQ(view.maxScroll(), 20 * 20 + 2 * 10 - 100);
    struct Case {
        float to, expected;
    };
    for (const Case c : {Case{-50, 0}, Case{100, 100}, Case{1e6f, 320}}) {
        view.scrollTo(c.to);
        EXPECT_FLOAT_EQ(view.scroll(), c.expected) << c.to;
    }
}

TEST_F(WebViewViewTest, ShortPageDoesNotScroll) {
    view.setText("short");
    view.scrollBy(40);
    EXPECT_FLOAT_EQ(view.scroll(), 0);
}

TEST_F(WebViewViewTest, ShowsOnlyTheLinesWhollyInsideTheBox) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line" + std::to_string(i) + "\n";
    view.setText(text);
    // The first line starts at 100 + 10 = 110, so four lines end at 130, 150, 170 and 190. A fifth
    // would end at 210, below the box's edge at 200.
    EXPECT_EQ(shown(), (std::vector<std::string>{"line0", "line1", "line2", "line3"}));
    // 7 has no common factor with the line height of 20, so the steps bring the lines to each
    // whole-pixel offset from the box's edge.
    for (float s = 0; s <= view.maxScroll(); s += 7) {
        view.scrollTo(s);
        EXPECT_EQ(static_cast<int>(shown().size()), view.shownLineCount()) << s;
        EXPECT_GE(view.shownLineCount(), 3) << s;
    }
    view.scrollTo(view.maxScroll());
    const auto last = shown();
    EXPECT_NE(std::find(last.begin(), last.end(), "line19"), last.end());
}

TEST_F(WebViewViewTest, DraggingUpScrollsDownThePage) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line" + std::to_string(i) + "\n";
    view.setText(text);
    TouchEvent e{.phase = TouchPhase::Began, .x = 100, .y = 180, .xStart = 100, .yStart = 180};
    view.handleTouch(e);
    e.phase = TouchPhase::Moved;
    e.y = 120;
    view.handleTouch(e);
    // The finger moved up from 180 to 120, which scrolls the page down by 60.
    EXPECT_FLOAT_EQ(view.scroll(), 60);
    e.y = 700;  // far down: clamped at the top
    view.handleTouch(e);
    EXPECT_FLOAT_EQ(view.scroll(), 0);
}

TEST_F(WebViewViewTest, RemoveTakesTheViewOffTheScreen) {
    EXPECT_EQ(parent.numChildren(), 1);
    view.remove();
    EXPECT_EQ(parent.numChildren(), 0);
    view.setText("after removal");  // harmless
    view.setVisible(true);
    // Once removed, the view reports itself hidden even after setVisible(true).
    EXPECT_FALSE(view.visible());
}

}  // namespace
TEST(WebViewViewCost, MeasuresEachCharacterOnceHoweverLongTheWord) {
    // A word of a megabyte once measured every prefix of itself with the font.
    int calls = 0;
    Group parent;
    testsupport::FakeResources resources{testsupport::FakeResources::Texts::Wrapped,
                                         testsupport::FakeResources::Pictures::None};
    WebViewView view(parent, resources, {0, 0, 200, 100},
                     {.font = "", .fontSize = 16, .lineHeight = 20, .padding = 10},
                     [&calls](const std::string& s) {
                         ++calls;
                         return 10.0f * static_cast<float>(s.size());
                     });
    view.setText(std::string(100000, 'a') + " " + std::string(50000, 'b') + " ab");
    // The text has 150,004 bytes, so four calls leave no room for measuring each prefix or each
    // line again.
    EXPECT_LE(calls, 4);
    // 18 bytes a line; the rest of each cut word is a word like others.
    ASSERT_EQ(view.lines().size(), 100000u / 18 + 1 + 50000u / 18 + 1);
    EXPECT_EQ(view.lines()[0], std::string(18, 'a'));
    EXPECT_EQ(view.lines().back(), std::string(50000 % 18, 'b') + " ab");
}

}  // namespace engine
