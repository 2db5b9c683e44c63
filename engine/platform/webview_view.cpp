/*
 * Breaks text into lines that fit a box and shows the ones wholly inside it through a small pool
 * of Text objects, reused as the text scrolls. New text goes through wrap(), which fills lines_,
 * then layout(), which puts the lines in view into the pool. Scrolling only changes the clamped
 * offset and runs layout() again, so nothing is wrapped anew. The group belongs to the parent, so
 * group() and visible() consult alive_ before using the bare pointer.
 */
#include "engine/platform/webview_view.h"

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"
#include "engine/display/resources.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace engine {

namespace {

// Different characters measured with the font per view; real pages use a few hundred.
constexpr std::size_t kMeasuredCharacters = 1024;

// Byte length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    // A stray continuation byte (0x80 to 0xBF) falls through to 1, so the loops that step by this
    // length move on even in malformed text.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Empty parts are kept: "a\n\nb" gives "a", "", "b", and an empty text gives one empty part.
// wrap() needs them to keep blank lines.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(std::move(part));
    return parts;
}

}  // namespace

WebViewView::WebViewView(Group& parent, Resources& resources, ViewRect box, WebViewStyle style,
                         Measure measure)
    : resources_(resources), box_(box), style_(std::move(style)), measure_(std::move(measure)) {
    // Slot count and first line both divide by this height, so it must not be zero.
    style_.lineHeight = std::max(1.0f, style_.lineHeight);
    Group& g = parent.add<Group>();
    group_ = &g;
    alive_ = g.alive();

    Rect& background = g.add<Rect>(box_.width, box_.height);
    background.setAnchor(0, 0);
    background.setPosition(box_.x, box_.y);
    background.setFillColor(style_.background);
    background.setTouchHandler([this](const TouchEvent& e) { return handleTouch(e); });

    // One more slot than the whole lines that fit: height 200 with lines of 32 gives 6 + 1 = 7.
    const int slots = static_cast<int>(box_.height / style_.lineHeight) + 1;
    for (int i = 0; i < slots; ++i) {
        Text& t = g.add<Text>(resources_, "",
                              TextStyle{style_.font, style_.fontSize, TextAlign::Left, 0});
        t.setAnchor(0, 0);
        t.setColor(style_.textColor);
        t.setVisible(false);
        pool_.push_back(&t);
    }
}

WebViewView::~WebViewView() {
    remove();
}

Group* WebViewView::group() {
    return alive_.expired() ? nullptr : group_;
}

// Can be called again: the second call finds alive_ reset. The emptied pool makes later layouts
// return at once.
void WebViewView::remove() {
    if (Group* g = group()) g->removeSelf();
    group_ = nullptr;
    alive_.reset();
    pool_.clear();
}

void WebViewView::setVisible(bool visible) {
    if (Group* g = group()) g->setVisible(visible);
}

bool WebViewView::visible() const {
    return !alive_.expired() && group_->visible();
}

float WebViewView::advance(std::string_view character) {
    const std::string key(character);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    // A page of thousands of different characters: a full em each from here on, so lines
    // never overflow and the wrap stays cheap.
    if (advances_.size() >= kMeasuredCharacters) return style_.fontSize;
    float width = 0;
    if (measure_) {
        width = measure_(key);
    } else {
        width =
            resources_.textWidth(key, TextStyle{style_.font, style_.fontSize, TextAlign::Left, 0});
        // No font: a rough half-em keeps the wrapping sane.
        if (width <= 0 && key != " ") width = 0.5f * style_.fontSize;
    }
    // Fallback widths are stored too, so a character the font cannot measure is tried once.
    advances_.emplace(key, width);
    return width;
}

float WebViewView::measure(std::string_view text) {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        width += advance(text.substr(i, n));
        i += n;
    }
    return width;
}

void WebViewView::wrap(const std::string& text) {
    lines_.clear();
    // At least one pixel, even when the padding eats the whole box; each character then gets its
    // own line if wider.
    const float room = std::max(1.0f, box_.width - 2 * style_.padding);
    float space = advance(" ");
    if (space <= 0) space = 0.3f * style_.fontSize;

    for (const std::string& paragraph : splitOn(text, '\n')) {
        std::string line;
        float lineWidth = 0;
        auto flush = [&] {
            lines_.push_back(std::move(line));
            line.clear();
            lineWidth = 0;
        };
        for (const std::string& word : splitOn(paragraph, ' ')) {
            // Runs of spaces yield empty words; skipping them folds the run into one gap.
            if (word.empty()) continue;
            float w = measure(word);
            // With room 100, a line of 60 and a space of 6, a word of 34 still joins and one of 35
            // starts the next line.
            if (!line.empty() && lineWidth + space + w <= room) {
                line += ' ';
                line += word;
                lineWidth += space + w;
                continue;
            }
            if (!line.empty()) flush();
            if (w <= room) {
                line = word;
                lineWidth = w;
                continue;
            }
            // Wider than the box (an address): cut it between characters, adding up their
            // advances, so a word of a megabyte costs no more than a page of short ones.
            std::string piece;
            float pieceWidth = 0;
            for (std::size_t i = 0; i < word.size();) {
                const std::size_t n =
                    std::min(sequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
                const std::string_view character(word.data() + i, n);
                const float cw = advance(character);
                // The emptiness test lets a character wider than the room stand alone, with no
                // blank line before it.
                if (!piece.empty() && pieceWidth + cw > room) {
                    line = std::move(piece);
                    flush();
                    piece.clear();
                    pieceWidth = 0;
                }
                piece.append(character);
                pieceWidth += cw;
                i += n;
            }
            // The tail stays open, so the next word can join it.
            line = std::move(piece);
            lineWidth = pieceWidth;
        }
        // Runs for an empty paragraph too, which is how a blank line gets into lines_.
        flush();
    }
    // The markup reader may end the page with a line break: no trailing blank lines.
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
}

void WebViewView::setText(const std::string& text) {
    wrap(text);
    // layout() does not clamp, so an offset left from a longer text must go first.
    scroll_ = 0;
    layout();
}

float WebViewView::maxScroll() const {
    const float content =
        2 * style_.padding + static_cast<float>(lines_.size()) * style_.lineHeight;
    return std::max(0.0f, content - box_.height);
}

void WebViewView::scrollTo(float offset) {
    scroll_ = std::clamp(offset, 0.0f, maxScroll());
    layout();
}

int WebViewView::firstShownLine() const {
    // Line i's top is padding + i * lineHeight - scroll from the box's top; it shows when >= 0.
    const float first = std::ceil((scroll_ - style_.padding) / style_.lineHeight);
    return std::clamp(static_cast<int>(first), 0, static_cast<int>(lines_.size()));
}

int WebViewView::shownLineCount() const {
    const int first = firstShownLine();
    int n = 0;
    for (int i = first; i < static_cast<int>(lines_.size()); ++i) {
        const float top = style_.padding + static_cast<float>(i) * style_.lineHeight - scroll_;
        if (top + style_.lineHeight > box_.height) break;
        ++n;
    }
    return n;
}

void WebViewView::layout() {
    if (pool_.empty()) return;
    // Hidden first, so slots the new range does not use cannot keep showing old lines.
    for (Text* t : pool_) t->setVisible(false);
    const int first = firstShownLine();
    const int count = std::min(shownLineCount(), static_cast<int>(pool_.size()));
    for (int i = first; i < first + count; ++i) {
        // A line keeps its slot while scrolling, and a range no longer than the pool never uses
        // one twice.
        Text& t = *pool_[static_cast<std::size_t>(i) % pool_.size()];
        t.setText(lines_[static_cast<std::size_t>(i)]);
        const float top = style_.padding + static_cast<float>(i) * style_.lineHeight - scroll_;
        t.setPosition(box_.x + style_.padding, box_.y + top);
        t.setVisible(true);
    }
}

bool WebViewView::handleTouch(const TouchEvent& event) {
    switch (event.phase) {
        case TouchPhase::Began:
            dragStartScroll_ = scroll_;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Ended:
            // Measured from where the drag began, so moves do not add up: from scroll 50, a finger
            // going from y 300 to 260 gives 90.
            scrollTo(dragStartScroll_ - (event.y - event.yStart));
            break;
        case TouchPhase::Cancelled:
            break;
    }
    return true;
}

}  // namespace engine
