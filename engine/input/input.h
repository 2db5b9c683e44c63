#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/geometry.h"
#include "engine/input/events.h"

namespace engine {

class Clock;
class DisplayObject;
class Group;

using KeyHandler = std::function<bool(const KeyEvent&)>;
// True consumes the touch (screen-wide listeners see it as consumed).
using TouchHandler = std::function<bool(const TouchEvent&)>;

// Collects the input of a frame (from the window or a script, by the same calls) and hands
// it out once a frame. Touches go to the objects under the finger, topmost first, until one
// consumes; the object that consumed "began" keeps the touch until it ends. Screen-wide
// listeners then get every touch, with `consumed` set when an object took it.
class Input {
public:
    explicit Input(const Clock& clock);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Logical coordinates. Queued until deliver().
    void press(float x, float y);
    void move(float x, float y);
    void release(float x, float y);
    void cancelTouch();
    void keyDown(std::string name);
    void keyUp(std::string name);
    void text(std::string utf8);
    // A gamepad's button as a key (see KeyEvent).
    void padDown(std::string name);
    void padUp(std::string name);

    // Called by the loop once a frame: delivers the queued events in order.
    void deliver(Group& root);

    int addTouchListener(std::function<bool(const TouchEvent&)> listener);
    void removeTouchListener(int id);
    // Key listeners are asked newest first; one returning true stops the key there.
    int addKeyListener(KeyHandler listener);
    void removeKeyListener(int id);
    int keyListenerCount() const;
    int touchListenerCount() const;
    // Gets the keys no listener consumed (the App toggles full screen on f11).
    void setUnhandledKeyHandler(std::function<void(const KeyEvent&)> handler);
    // Asked before any key listener; true consumes the key (an open dialog takes them all).
    void setKeyGate(std::function<bool(const KeyEvent&)> gate);
    // While this answers true, screen-wide touch listeners get nothing (a dialog is open).
    void setScreenTouchBlock(std::function<bool()> blocked);

    // True from a navigation key (an arrow, Tab, Enter, Space) or a gamepad's button until
    // the next touch or click: the focus ring shows only then. Letters, the back key and
    // window keys leave it as it is, so a touch player's phone back key shows no ring.
    bool navigating() const { return navigating_; }
    bool shiftHeld() const { return shift_ > 0; }

    bool touching() const { return touching_; }
    Point pointer() const { return pointer_; }

private:
    struct Queued {
        enum class Kind { Press, Move, Release, Cancel, Key } kind;
        Point at;
        KeyEvent key;
    };
    template <class F>
    struct Listener {
        int id;
        F call;
        bool removed = false;
    };

    void deliverTouch(Group& root, TouchPhase phase, Point at);
    void deliverKey(const KeyEvent& event);
    void sweep();

    const Clock& clock_;
    std::deque<Queued> queue_;
    std::vector<Listener<std::function<bool(const TouchEvent&)>>> touchListeners_;
    std::vector<Listener<KeyHandler>> keyListeners_;
    std::function<void(const KeyEvent&)> unhandledKey_;
    std::function<bool(const KeyEvent&)> keyGate_;
    std::function<bool()> screenTouchBlocked_;
    int nextId_ = 1;
    int delivering_ = 0;
    bool touching_ = false;
    bool navigating_ = false;
    int shift_ = 0;  // Shift keys held
    Point pointer_;
    Point start_;
    int touchId_ = 0;
    DisplayObject* focus_ = nullptr;
    std::weak_ptr<void> focusAlive_;
};

}  // namespace engine
