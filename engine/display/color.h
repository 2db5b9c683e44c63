#pragma once

#include <cstdint>

namespace engine {

// Colour channels from 0 to 1, like the phone engines the game was written for.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color rgb255(int red, int green, int blue, int alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    bool isWhite() const { return r >= 1 && g >= 1 && b >= 1; }
    // Channel as 0..255, clamped.
    static std::uint8_t byte(float channel);
};

}  // namespace engine
