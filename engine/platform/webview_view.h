#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/display/color.h"

namespace engine {

class Group;
class Rect;
class Resources;
class Text;
struct TouchEvent;

// A box of the logical screen by its top-left corner.
struct ViewRect {
    float x = 0, y = 0, width = 0, height = 0;
    static ViewRect centred(float cx, float cy, float width, float height) {
        return {cx - width / 2, cy - height / 2, width, height};
    }
};

struct WebViewStyle {
    std::string font;  // "" = the system font
    float fontSize = 24;
    float lineHeight = 32;
    float padding = 12;  // between the box's edge and the text
    Color background = Color::white();
    Color textColor = Color::rgb255(30, 30, 30);
};

// The display half of the desktop web view: a page's readable text wrapped to the box and
// scrolled by dragging, within limits. Only lines wholly inside the box are shown, so
// nothing is drawn outside it. Lives in its own group under `parent`; deleting the view (or
// remove()) takes the group away.
class WebViewView {
public:
    // Width of a one-line text in pixels; by default measured with the resources' font.
    using Measure = std::function<float(const std::string&)>;

    WebViewView(Group& parent, Resources& resources, ViewRect box, WebViewStyle style = {},
                Measure measure = {});
    ~WebViewView();
    WebViewView(const WebViewView&) = delete;
    WebViewView& operator=(const WebViewView&) = delete;

    // Replaces the text ("\n" starts a new paragraph) and scrolls back to the top.
    void setText(const std::string& text);
    void setVisible(bool visible);
    bool visible() const;
    void remove();

    // Scroll offset in pixels from the top, kept within 0..maxScroll().
    float scroll() const { return scroll_; }
    float maxScroll() const;
    void scrollTo(float offset);
    void scrollBy(float delta) { scrollTo(scroll_ + delta); }

    // The wrapped lines, and the range of them on screen now.
    const std::vector<std::string>& lines() const { return lines_; }
    int firstShownLine() const;
    int shownLineCount() const;

    // Called by the background's touch handler: dragging up scrolls down the page.
    bool handleTouch(const TouchEvent& event);

private:
    // Widths are sums of character advances, each measured once: a page costs one look-up a
    // character however long its words are.
    float measure(std::string_view text);
    float advance(std::string_view character);
    void wrap(const std::string& text);
    void layout();
    Group* group();

    Resources& resources_;
    ViewRect box_;
    WebViewStyle style_;
    Measure measure_;
    std::unordered_map<std::string, float> advances_;  // measured characters
    Group* group_ = nullptr;  // owned by the parent; checked through alive_
    std::weak_ptr<void> alive_;
    std::vector<Text*> pool_;  // slot i % size shows line i
    std::vector<std::string> lines_;
    float scroll_ = 0;
    float dragStartScroll_ = 0;
};

}  // namespace engine
