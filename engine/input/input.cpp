/*
 * Queues pointer, key and gamepad events as they arrive and hands them out in order when deliver
 * runs. A touch goes to the display tree first and then to the screen listeners, which are told
 * whether an object took it. A key passes the gate, then the key listeners from newest to oldest,
 * then the fallback handler, stopping at the first that takes it. Listeners removed during
 * delivery are only marked, and sweep erases them afterwards.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/display/group.h"
#include "engine/time/clock.h"

namespace engine {

Input::Input(const Clock& clock) : clock_(clock) {}

void Input::press(float x, float y) {
    queue_.push_back({Queued::Kind::Press, {x, y}, {}});
}
void Input::move(float x, float y) {
    queue_.push_back({Queued::Kind::Move, {x, y}, {}});
}
void Input::release(float x, float y) {
    queue_.push_back({Queued::Kind::Release, {x, y}, {}});
}
void Input::cancelTouch() {
    // A cancel brings no place of its own, so it takes the last delivered pointer position.
    queue_.push_back({Queued::Kind::Cancel, pointer_, {}});
}

void Input::keyDown(std::string name) {
    queue_.push_back({Queued::Kind::Key, {}, {KeyPhase::Down, std::move(name), {}}});
}
void Input::keyUp(std::string name) {
    queue_.push_back({Queued::Kind::Key, {}, {KeyPhase::Up, std::move(name), {}}});
}
void Input::text(std::string utf8) {
    queue_.push_back({Queued::Kind::Key, {}, {KeyPhase::Text, {}, std::move(utf8)}});
}

void Input::padDown(std::string name) {
    queue_.push_back({Queued::Kind::Key, {}, {KeyPhase::Down, std::move(name), {}, false, true}});
}
void Input::padUp(std::string name) {
    queue_.push_back({Queued::Kind::Key, {}, {KeyPhase::Up, std::move(name), {}, false, true}});
}

namespace {

bool navigationKey(const std::string& name) {
    return name == "up" || name == "down" || name == "left" || name == "right" || name == "tab" ||
           name == "enter" || name == "space";
}

bool shiftKey(const std::string& name) {
    return name == "leftshift" || name == "rightshift" || name == "shift";
}

}  // namespace

void Input::deliver(Group& root) {
    // Events queued by handlers wait for the next frame.
    std::deque<Queued> events;
    // Swapping also keeps the loop's iterators valid, as handlers push into the other deque.
    events.swap(queue_);
    ++delivering_;
    {
        // The guard's block ends after the last event and before the sweep.
        Group::RemovalGuard guard(root);
        for (const Queued& e : events) {
            switch (e.kind) {
                case Queued::Kind::Press:
                    // A press without a release in between first ends the old touch where the
                    // pointer was, so listeners see an end before the next beginning.
                    if (touching_) deliverTouch(root, TouchPhase::Ended, pointer_);
                    deliverTouch(root, TouchPhase::Began, e.at);
                    break;
                case Queued::Kind::Move:
                    if (touching_) deliverTouch(root, TouchPhase::Moved, e.at);
                    // Recorded even with no touch down, when nothing is delivered.
                    pointer_ = e.at;
                    break;
                case Queued::Kind::Release:
                    if (touching_) deliverTouch(root, TouchPhase::Ended, e.at);
                    break;
                case Queued::Kind::Cancel:
                    if (touching_) deliverTouch(root, TouchPhase::Cancelled, e.at);
                    break;
                case Queued::Kind::Key:
                    deliverKey(e.key);
                    break;
            }
        }
    }
    --delivering_;
    sweep();
}

void Input::deliverTouch(Group& root, TouchPhase phase, Point at) {
    if (phase == TouchPhase::Began) {
        touching_ = true;
        navigating_ = false;
        start_ = at;
        ++touchId_;
        // A new touch starts without a focus; the object that takes its Began gets it below.
        focus_ = nullptr;
        focusAlive_.reset();
    }
    pointer_ = at;
    TouchEvent event;
    event.phase = phase;
    event.x = at.x;
    event.y = at.y;
    event.xStart = start_.x;
    event.yStart = start_.y;
    event.timeMs = clock_.runningMs();
    event.id = touchId_;

    bool consumed = false;
    // Expiry is tested before focus_ is dereferenced, as the object may have been destroyed since
    // the last event.
    const bool focused = focus_ && !focusAlive_.expired() && !focus_->removalPending();
    if (focused) {
        event.target = focus_;
        consumed = focus_->dispatchTouch(event);
    } else if (phase != TouchPhase::Began && focus_) {
        consumed = false;  // the focused object is gone: nobody else gets its touch
    } else {
        // Reached for a Began, or for later phases when no object took the Began. Those search
        // again under the current point, and taking one does not set the focus.
        std::vector<DisplayObject*> targets;
        root.collectTouchTargets(at, targets);
        std::vector<std::weak_ptr<void>> alive;
        alive.reserve(targets.size());
        // A handler may destroy objects further down the list, so each is checked through its weak
        // pointer before use.
        for (DisplayObject* t : targets) alive.push_back(t->alive());
        for (std::size_t i = 0; i < targets.size() && !consumed; ++i) {
            if (alive[i].expired() || targets[i]->removalPending()) continue;
            event.target = targets[i];
            if (targets[i]->dispatchTouch(event)) {
                consumed = true;
                if (phase == TouchPhase::Began) {
                    focus_ = targets[i];
                    focusAlive_ = targets[i]->alive();
                }
            }
        }
    }

    event.target = nullptr;
    event.consumed = consumed;
    // Asked once per event, after the objects have had it, so it sees what their handlers changed.
    // It holds back screen listeners only.
    const bool blocked = screenTouchBlocked_ && screenTouchBlocked_();
    // The size is read on each pass, so a listener added during the walk gets this same event. The
    // listeners' return values are not used.
    for (std::size_t i = 0; i < touchListeners_.size(); ++i) {
        if (blocked || touchListeners_[i].removed) continue;
        auto call = touchListeners_[i].call;  // the listener may remove itself
        call(event);
    }

    // Cleared last, so handlers of the final event still run with the touch marked as active.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        touching_ = false;
        focus_ = nullptr;
        focusAlive_.reset();
    }
}

void Input::deliverKey(const KeyEvent& given) {
    KeyEvent event = given;
    // Counted before the gate, so a swallowed key still updates it. With both Shift keys held the
    // count is 2, and releasing one leaves 1, still shifted; a stray release stops at 0.
    if (shiftKey(event.name) && event.phase == KeyPhase::Down) ++shift_;
    if (shiftKey(event.name) && event.phase == KeyPhase::Up) shift_ = std::max(0, shift_ - 1);
    event.shift = shift_ > 0;
    if (event.phase == KeyPhase::Down && (event.pad || navigationKey(event.name)))
        navigating_ = true;
    if (keyGate_ && keyGate_(event)) return;
    // Newest first; the list may grow while we walk, new listeners wait for the next key.
    const std::size_t count = keyListeners_.size();
    for (std::size_t n = count; n-- > 0;) {
        if (keyListeners_[n].removed) continue;
        // The copy keeps the function alive if the listener adds another and the vector
        // reallocates.
        auto call = keyListeners_[n].call;
        if (call(event)) return;
    }
    if (unhandledKey_) unhandledKey_(event);
}

int Input::addTouchListener(std::function<bool(const TouchEvent&)> listener) {
    // Touch and key listeners draw ids from the same counter, so an id is not shared between the
    // two lists.
    touchListeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Input::removeTouchListener(int id) {
    for (auto& l : touchListeners_) {
        if (l.id == id) l.removed = true;
    }
    // During delivery the entry stays in place, since erasing it would shift the indices being
    // walked.
    if (!delivering_) sweep();
}

int Input::addKeyListener(KeyHandler listener) {
    keyListeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Input::removeKeyListener(int id) {
    for (auto& l : keyListeners_) {
        if (l.id == id) l.removed = true;
    }
    if (!delivering_) sweep();
}

int Input::keyListenerCount() const {
    // Listeners marked for removal but not yet swept are left out.
    return static_cast<int>(std::count_if(keyListeners_.begin(), keyListeners_.end(),
                                          [](const auto& l) { return !l.removed; }));
}

int Input::touchListenerCount() const {
    return static_cast<int>(std::count_if(touchListeners_.begin(), touchListeners_.end(),
                                          [](const auto& l) { return !l.removed; }));
}

void Input::setUnhandledKeyHandler(std::function<void(const KeyEvent&)> handler) {
    unhandledKey_ = std::move(handler);
}

// The gate sees key-up and text events too; returning true keeps the event from the listeners and
// the fallback handler.
void Input::setKeyGate(std::function<bool(const KeyEvent&)> gate) {
    keyGate_ = std::move(gate);
}

void Input::setScreenTouchBlock(std::function<bool()> blocked) {
    screenTouchBlocked_ = std::move(blocked);
}

void Input::sweep() {
    std::erase_if(touchListeners_, [](const auto& l) { return l.removed; });
    std::erase_if(keyListeners_, [](const auto& l) { return l.removed; });
}

}  // namespace engine
