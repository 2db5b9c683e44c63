#pragma once

#include <string>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger (the mouse on desktops). Coordinates are logical (640 x 960 space).
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
    float xStart = 0, yStart = 0;     // where this touch began
    double timeMs = 0;                // the clock's running ms when the event was delivered
    int id = 0;                       // grows by one with every touch
    DisplayObject* target = nullptr;  // the object being asked, or null for screen listeners
    bool consumed = false;            // for screen listeners: an object already took this event
};

enum class KeyPhase { Down, Up, Text };

// Names: "back" (Escape, Android back), "enter", "left", "right", "up", "down", "space",
// "f11", "f12", "a".."z", "wheelup" / "wheeldown" for a mouse wheel notch; other keys carry
// their lower-case key name without spaces ("pagedown", "home"). Text events carry the
// UTF-8 text a key typed (accented letters of national layouts) and an empty name.
// A gamepad's buttons arrive as keys too: the d-pad and the left stick as the arrows, A as
// "enter", B as "back", Start as "pause", with `pad` set.
struct KeyEvent {
    KeyPhase phase = KeyPhase::Down;
    std::string name;
    std::string text;
    bool shift = false;  // a Shift key was held (Shift+Tab goes back)
    bool pad = false;    // from a gamepad
};

}  // namespace engine
