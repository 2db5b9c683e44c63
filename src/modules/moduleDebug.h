#pragma once

#include <cstdint>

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
    explicit DebugOverlay(engine::App& app);
    ~DebugOverlay();
    void start();

private:
    void refresh();

    engine::App& app_;
    engine::Rect* bar_ = nullptr;
    engine::Text* text_ = nullptr;
    int listener_ = 0;
    std::uint64_t frames_ = 0;
    double previousMs_ = 0;
};

}  // namespace hangman
