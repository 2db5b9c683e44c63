#pragma once

#include <string>

namespace engine {
class Group;
class Resources;
class Text;
}  // namespace engine

namespace hangman {

inline constexpr const char* kGameFont = "data/font/YanoneKaffeesatz-Bold.ttf";
// The faces of texts that name no font (alerts, the policy page), shipped in data/font.
inline constexpr const char* kUiFont = "data/font/DejaVuSans.ttf";
inline constexpr const char* kUiBoldFont = "data/font/DejaVuSans-Bold.ttf";

// A white text at (x, y) over a black copy offset by 8 % of the size in one of eight
// directions (1 below, 2 above, 3 right, 4 left, 5 right-below, 6 left-below, 7 right-above,
// 8 left-above). An empty font selects the system font for the white text.
struct ShadowPair {
    engine::Text& white;
    engine::Text& copy;  // black, drawn just before the white one
};
ShadowPair Shadow(engine::Group& group, engine::Resources& resources, const std::string& text,
                  float x, float y, const std::string& font, float size, int direction);

// A Shadow() text held for later changes: its copy follows it in text, opacity and
// visibility. Empty until a pair is put in.
struct ShadowedText {
    engine::Text* text = nullptr;
    engine::Text* copy = nullptr;

    ShadowedText() = default;
    ShadowedText(const ShadowPair& pair) : text(&pair.white), copy(&pair.copy) {}

    void setText(const std::string& s);
    void setAlpha(float a);
    void setVisible(bool v);
};

}  // namespace hangman
