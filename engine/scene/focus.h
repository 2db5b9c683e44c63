#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/geometry.h"
#include "engine/input/events.h"

namespace engine {

class AlertManager;
class Accessibility;
class DisplayObject;
class FocusRing;
class Group;
class Input;
class SceneManager;

// One button of a screen's focus order.
struct FocusItem {
    DisplayObject* object = nullptr;
    std::weak_ptr<void> alive;
    std::string label;              // what a screen reader says for it
    std::function<void()> press;    // empty: a tap on the object's middle
    std::function<bool()> enabled;  // empty: always
    float radius = -1;              // the ring's corners (see FocusRing::surround)
};

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// The buttons a screen can be played with by keys, in the order Tab walks them; the first
// one is focused when the screen opens. A button that is hidden (it or a parent), gone or
// disabled is passed over. Tab and Shift+Tab walk the order and wrap; an arrow goes to the
// nearest button that way on screen and, when there is none, walks the order like Tab
// (Down and Right forward, Up and Left back), so a column or a row wraps too.
class FocusOrder {
public:
    // Appends a button; returns it so a caller can set `enabled` or `radius`.
    FocusItem& add(DisplayObject& object, std::string label, std::function<void()> press = {});
    void clear();
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

    // The focused button that can take a press, after settling the focus on one (the next
    // in order when the focused one went away); null when none can.
    FocusItem* focused();
    // Puts the focus on this object's button; false when it is not in the order or cannot
    // take the focus now.
    bool focus(const DisplayObject& object);
    bool move(FocusMove move);
    // Presses the focused button; false when there is none.
    bool press();

    // Whether this button could take the focus now.
    static bool available(const FocusItem& item);
    // The box the ring goes around, in stage space: the hit box where one is set.
    static Bounds boxOf(const DisplayObject& object);

private:
    int step(int from, int direction) const;
    int nearest(int from, FocusMove move) const;

    std::vector<FocusItem> items_;
    int current_ = 0;
};

// Takes the keys no screen listener took and moves the focus of the screen on show (or of
// the open alert, which takes the focus while it is up and gives it back when it closes);
// keeps the ring on the focused button while Input::navigating() holds, and tells the
// accessible layer where the focus is.
class FocusNavigator {
public:
    FocusNavigator(Group& overlay, Group& root, SceneManager& scenes, AlertManager& alerts,
                   Input& input, Accessibility& accessibility);
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // True consumes the key: arrows, Tab, Enter and Space while the screen has a focus order.
    bool handleKey(const KeyEvent& event);
    // Once a frame after the scene changes: places or hides the ring.
    void update();

    bool ringShown() const;
    // The object the ring is around (or would be, were it shown); null when none.
    const DisplayObject* target() const { return target_; }
    const FocusRing& ring() const { return *ring_; }

private:
    FocusOrder* order();

    Group& overlay_;
    Group& root_;
    SceneManager& scenes_;
    AlertManager& alerts_;
    Input& input_;
    Accessibility& accessibility_;
    FocusRing* ring_;  // owned by overlay_
    std::weak_ptr<void> ringAlive_;
    const DisplayObject* target_ = nullptr;
    int alertsSeen_ = 0;
};

}  // namespace engine
