#pragma once

namespace engine {
class Files;
}

namespace hangman {

inline constexpr const char* kAccessibilityFile = "accessibility.json";

// The player's own ways to see and hear the game, chosen in the accessibility panel and
// kept in a file of their own beside the save. All off until chosen: the game looks as
// it always has. Reduced motion is also on while the system asks for it (App::reducedMotion).
struct AccessibilityOptions {
    bool reducedMotion = false;  // no drifting clouds, swinging figure or shakes
    bool highContrast = false;   // texts on busy backgrounds on a solid backing
    bool keyMarks = false;       // a tick on right keys, a cross on wrong ones
    bool speak = false;          // said aloud through speech-dispatcher, where there is one

    // Options from the file; anything odd in it leaves that option off, and a file that
    // cannot be read is kept aside (.damaged) before the options are next written.
    void load(engine::Files& files);
    bool save(engine::Files& files);

    bool keepFileAside = false;
};

}  // namespace hangman
