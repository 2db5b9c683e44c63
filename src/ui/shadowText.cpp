/*
 * Makes a drop shadow out of two separate text objects, a black one and a white one, and later
 * changes both together. The group owns the objects; the pair and the holder keep just references
 * or pointers, good for as long as the group keeps the texts.
 */
#include "ui/shadowText.h"

#include "engine/display/group.h"
#include "engine/display/text.h"

namespace hangman {

ShadowPair Shadow(engine::Group& group, engine::Resources& resources, const std::string& text,
                  float x, float y, const std::string& font, float size, int direction) {
    // Size 50 gives d = 4, so direction 5 at (320, 300) puts the copy at (324, 304). A direction
    // outside 1 to 8 leaves it exactly behind the white text.
    const float d = size * 0.08f;
    float dx = 0, dy = 0;
    switch (direction) {
        case 1:
            dy = d;
            break;
        case 2:
            dy = -d;
            break;
        case 3:
            dx = d;
            break;
        case 4:
            dx = -d;
            break;
        case 5:
            dx = d, dy = d;
            break;
        case 6:
            dx = -d, dy = d;
            break;
        case 7:
            dx = d, dy = -d;
            break;
        case 8:
            dx = -d, dy = -d;
            break;
        default:
            break;
    }
    engine::TextStyle copyStyle;
    copyStyle.font = font;
    copyStyle.size = size;
    auto& copy = group.add<engine::Text>(resources, text, copyStyle);
    copy.setColor(engine::Color::black());
    copy.setPosition(x + dx, y + dy);
    engine::TextStyle whiteStyle = copyStyle;
    whiteStyle.font = font;  // "" already selects the system font
    auto& white = group.add<engine::Text>(resources, text, whiteStyle);
    white.setColor(engine::Color::white());
    white.setPosition(x, y);
    return {white, copy};
}

// Needs a pair put in first, as do the two setters below.
void ShadowedText::setText(const std::string& s) {
    text->setText(s);
    copy->setText(s);
}

void ShadowedText::setAlpha(float a) {
    text->setAlpha(a);
    copy->setAlpha(a);
}

void ShadowedText::setVisible(bool v) {
    text->setVisible(v);
    copy->setVisible(v);
}

}  // namespace hangman
