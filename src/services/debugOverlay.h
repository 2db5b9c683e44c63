#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class App;
class Rect;
class Text;
}  // namespace engine

namespace hangman {

// Developer aid: frame rate, texture and logic memory, object, listener and tween counts
// in a white bar across the top of the screen.
class DebugOverlay {
public:
    struct Stats {
        int fps = 0;
        double textureMb = 0;
        double logicMb = 0;
        int objects = 0;
        std::size_t listeners = 0;
        std::size_t transitions = 0;  // running tweens
    };
    // The bar's one line; short labels keep it inside 640 px with big figures.
    static std::string line(const Stats& stats);
    static constexpr float kFontSize = 16;
    static constexpr float kMargin = 6;  // on each side of the line

    explicit DebugOverlay(engine::App& app);
    ~DebugOverlay();
    void start();
    // Redraws the line now (tests).
    void refresh();
    const engine::Text* text() const { return text_; }

private:
    engine::App& app_;
    engine::Rect* bar_ = nullptr;
    engine::Text* text_ = nullptr;
    int listener_ = 0;
    std::uint64_t frames_ = 0;
    double previousMs_ = 0;
};

}  // namespace hangman
