#pragma once

#include <string>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

class Group;

// One thing a player would call broken in a still picture.
struct LayoutFault {
    // "screen": a text leaves the screen; "box": a text leaves the box it declared;
    // "overlap": two texts cross; "shadow": a text and its copy are drawn at different sizes;
    // "decoration": a decoration covers a text or a control; "touch": two controls cross
    // (neither lies wholly on the other); "centre": a panel wider than half the screen stands
    // off its middle.
    std::string kind;
    std::string text;
    std::string other;  // the other text, the box's name or the decoration's name
    Bounds bounds;      // the offending text's (or decoration's) drawn box
};

// Where a visible text stands: its anchor point on the screen, its size and colour, and the
// box it was fitted into (empty when it has none).
struct LayoutText {
    Point at;
    float size = 0;
    float r = 0, g = 0, b = 0;
    Bounds fit;
    Bounds ink;  // the drawn glyphs on the screen
};

struct LayoutReport {
    std::vector<std::string> texts;  // the visible texts looked at, in drawing order
    std::vector<LayoutText> placed;  // one per entry of texts
    std::vector<LayoutFault> faults;
};

// Walks what would be drawn now under root (each direct child of root is a layer: texts of
// different layers may cover each other, as an alert covers its screen) and reports texts
// that leave the width x height screen or their fit box, texts that overlap, and
// decorations under free texts or over free controls (on no plate). A text laid exactly over a copy
// of itself is a shadow, which must match the text's size. Texts wholly off screen are not drawn
// and not looked at. Controls of one layer that cross each other, and panels (opaque pictures
// wider than half the screen, wholly on it) whose middle is off the screen's, are faults too.
LayoutReport checkLayout(const Group& root, float width, float height);

}  // namespace engine
