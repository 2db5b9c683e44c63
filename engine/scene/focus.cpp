/*
 * Keeps the objects a player can reach by keys in an ordered list with one of them focused, and
 * shows that focus on screen and to the accessible layer. FocusOrder finds, moves and presses the
 * focused item; FocusNavigator asks the current scene for its order each time, feeds it keys, and
 * in update() places the ring and passes on the label. While an alert shows, update() follows the
 * alert's button instead. Items hold plain pointers beside a weak token, so the token must be
 * checked before the object is touched.
 */
#include "engine/scene/focus.h"

#include <cmath>
#include <limits>

#include "engine/alert/alert.h"
#include "engine/display/focus_ring.h"
#include "engine/display/group.h"
#include "engine/input/input.h"
#include "engine/platform/accessibility.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

Point centre(const Bounds& b) {
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The direction step() takes when an arrow finds nothing ahead: Down and Right go on in the list,
// Up and Left go back.
bool forward(FocusMove move) {
    return move == FocusMove::Down || move == FocusMove::Right || move == FocusMove::Next;
}

}  // namespace

// The object is not owned. An empty press makes press() send a tap to the object instead.
FocusItem& FocusOrder::add(DisplayObject& object, std::string label, std::function<void()> press) {
    FocusItem item;
    item.object = &object;
    item.alive = object.alive();
    item.label = std::move(label);
    item.press = std::move(press);
    items_.push_back(std::move(item));
    return items_.back();
}

// Back to index 0, so a rebuilt list starts at its first available item.
void FocusOrder::clear() {
    items_.clear();
    current_ = 0;
}

// The token comes first, as the pointer may dangle once it has expired. A hidden or departing
// ancestor rules the item out too, but only the object's own alpha counts. An item without an
// enabled function counts as enabled.
bool FocusOrder::available(const FocusItem& item) {
    if (item.alive.expired() || !item.object) return false;
    for (const DisplayObject* o = item.object; o; o = o->parent()) {
        if (!o->visible() || o->removalPending()) return false;
    }
    if (item.object->alpha() <= 0) return false;
    return !item.enabled || item.enabled();
}

// The upright box around the object in world coordinates. All four corners are needed because the
// matrix may rotate: for a square from -1 to 1 turned by 45 degrees, two opposite corners alone
// can give a box of no width, while four give about 2.83.
Bounds FocusOrder::boxOf(const DisplayObject& object) {
    if (const auto& hit = object.hitBox()) {
        Bounds b;
        const Matrix m = object.worldMatrix();
        b.add(m.apply({hit->xMin, hit->yMin}));
        b.add(m.apply({hit->xMax, hit->yMin}));
        b.add(m.apply({hit->xMin, hit->yMax}));
        b.add(m.apply({hit->xMax, hit->yMax}));
        return b;
    }
    return object.contentBounds();
}

// Walks the list circularly from the neighbour of from, and tries from itself last, so a lone
// available item finds itself. Returns -1 when none is available or the list is empty.
int FocusOrder::step(int from, int direction) const {
    const int n = static_cast<int>(items_.size());
    for (int k = 1; k <= n; ++k) {
        // The second modulo brings negative values back into range: with n = 3, from = 0 and
        // direction -1, the first try is (-1 + 3) % 3 = 2.
        const int i = ((from + direction * k) % n + n) % n;
        if (available(items_[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

// Also repairs current_: an index out of range becomes 0, and an unavailable item gives way to the
// next available one. The change stays, so focus does not return when the old item reappears.
FocusItem* FocusOrder::focused() {
    if (items_.empty()) return nullptr;
    if (current_ < 0 || current_ >= static_cast<int>(items_.size())) current_ = 0;
    if (!available(items_[static_cast<std::size_t>(current_)])) {
        const int next = step(current_, +1);
        if (next < 0) return nullptr;
        current_ = next;
    }
    return &items_[static_cast<std::size_t>(current_)];
}

// On failure the focus stays where it was. If an object was added twice, its first available entry
// is taken.
bool FocusOrder::focus(const DisplayObject& object) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].object == &object && available(items_[i])) {
            current_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// The button nearest to the focused one in the arrow's direction: ahead of it along the
// arrow's axis, scored by distance with the sideways offset counting double, so an arrow
// keeps to its row or column when it can.
int FocusOrder::nearest(int from, FocusMove move) const {
    // Reads the object without a check, so from must be available; move() makes sure by calling
    // focused() first.
    const Point at = centre(boxOf(*items_[static_cast<std::size_t>(from)].object));
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (static_cast<int>(i) == from || !available(items_[i])) continue;
        const Point p = centre(boxOf(*items_[i].object));
        const float dx = p.x - at.x, dy = p.y - at.y;
        float ahead = 0, side = 0;
        switch (move) {
            case FocusMove::Up:
                ahead = -dy, side = dx;
                break;
            case FocusMove::Down:
                ahead = dy, side = dx;
                break;
            case FocusMove::Left:
                ahead = -dx, side = dy;
                break;
            case FocusMove::Right:
                ahead = dx, side = dy;
                break;
            default:
                return -1;
        }
        // Leaves out what lies behind or practically level along the axis, such as a neighbour in
        // the same row when the arrow is Down.
        if (ahead <= 0.5f) continue;
        // For Right, a button 100 across and level scores 100, while one 60 across and 30 lower
        // scores 60 + 2 * 30 = 120, so the level one wins.
        const float score = ahead + 2 * std::abs(side);
        // Strictly less, so on a tie the earlier item in the list is kept.
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// focused() comes first because it makes current_ valid for the searches. An arrow with nothing
// ahead falls back to list order and so wraps at the ends. True does not promise a change: a lone
// item steps to itself.
bool FocusOrder::move(FocusMove move) {
    if (!focused()) return false;
    int next = -1;
    if (move != FocusMove::Next && move != FocusMove::Previous) next = nearest(current_, move);
    if (next < 0) next = step(current_, forward(move) ? +1 : -1);
    if (next < 0) return false;
    current_ = next;
    return true;
}

// Returns false only when nothing can be focused. The item may be gone once its handler has run,
// so it is not read after that.
bool FocusOrder::press() {
    FocusItem* item = focused();
    if (!item) return false;
    if (item->press) {
        // A copy: the press may rebuild the order it belongs to.
        auto press = item->press;
        press();
        return true;
    }
    // A tap on the middle, as a finger would make it.
    DisplayObject& object = *item->object;
    // Copied from the item because the Began handler may rebuild the list or delete the object.
    const std::weak_ptr<void> alive = item->alive;
    const Point p = centre(boxOf(object));
    TouchEvent e;
    e.x = e.xStart = p.x;
    e.y = e.yStart = p.y;
    e.target = &object;
    e.phase = TouchPhase::Began;
    object.dispatchTouch(e);
    // If Began took the object away there is nothing left to receive Ended, yet the press did
    // happen. The token is tested first, since object may no longer be read once it has expired.
    if (alive.expired() || object.removalPending()) return true;
    e.phase = TouchPhase::Ended;
    object.dispatchTouch(e);
    return true;
}

FocusNavigator::FocusNavigator(Group& overlay, Group& root, SceneManager& scenes,
                               AlertManager& alerts, Input& input, Accessibility& accessibility)
    : overlay_(overlay),
      root_(root),
      scenes_(scenes),
      alerts_(alerts),
      input_(input),
      accessibility_(accessibility),
      ring_(&overlay.add<FocusRing>()) {
    // The overlay holds the ring and may delete it first; the token lets the destructor tell.
    ringAlive_ = ring_->alive();
    ring_->setVisible(false);
}

FocusNavigator::~FocusNavigator() {
    // With the ring already gone, neither it nor the overlay is touched.
    if (!ringAlive_.expired()) overlay_.remove(*ring_);
}

// Asked for at each use and not stored, because the scene may change. Null during a transition,
// which leaves keys unhandled and hides the ring unless an alert shows.
FocusOrder* FocusNavigator::order() {
    Scene* scene = scenes_.current();
    if (!scene || scenes_.inTransition()) return nullptr;
    return &scene->focusOrder();
}

// True means the key was taken. Keys it does not use, or any key when nothing can be focused,
// return false.
bool FocusNavigator::handleKey(const KeyEvent& event) {
    FocusOrder* focus = order();
    if (!focus || !focus->focused()) return false;
    const std::string& n = event.name;
    const bool ours = n == "up" || n == "down" || n == "left" || n == "right" || n == "tab" ||
                      n == "enter" || n == "space";
    if (!ours) return false;
    // Other phases of its own keys are claimed too, but do nothing.
    if (event.phase != KeyPhase::Down) return true;
    // The first key after a touch shows where the focus is before it moves it.
    const bool wasShown = ring_->visible();
    // Pressing works even while the ring is hidden; only moving needs it shown first.
    if (n == "enter" || n == "space") {
        Group::RemovalGuard guard(root_);
        focus->press();
        return true;
    }
    // With the ring hidden, the first "right" leaves the focus in place; a second one, once
    // update() has shown the ring, moves it.
    if (!wasShown) return true;
    FocusMove move = FocusMove::Next;
    if (n == "up") move = FocusMove::Up;
    if (n == "down") move = FocusMove::Down;
    if (n == "left") move = FocusMove::Left;
    if (n == "right") move = FocusMove::Right;
    if (n == "tab") move = event.shift ? FocusMove::Previous : FocusMove::Next;
    focus->move(move);
    return true;
}

// Picks the target afresh on each call, so focus changes, scene changes and alerts all reach the
// ring here.
void FocusNavigator::update() {
    const DisplayObject* target = nullptr;
    float radius = -1;
    std::string label;
    if (alerts_.showing()) {
        // A dialog interrupts whatever the reader was saying.
        if (alerts_.opened() != alertsSeen_) {
            // Remembering the count announces each opening once, however often update() runs, and
            // a second dialog straight after the first is still heard.
            alertsSeen_ = alerts_.opened();
            // "Paused" and "Go on?" are read as "Paused. Go on?"; when either is empty the other
            // stands alone, without the joining dot.
            const std::string& title = alerts_.title();
            const std::string& message = alerts_.message();
            accessibility_.announce(
                title.empty() || message.empty() ? title + message : title + ". " + message,
                Politeness::Assertive);
        }
        target = alerts_.focusedButton();
        radius = alerts_.buttonRadius();
        label = alerts_.focusedLabel();
    } else if (FocusOrder* focus = order()) {
        if (FocusItem* item = focus->focused()) {
            target = item->object;
            radius = item->radius;
            label = item->label;
        }
    }
    target_ = target;
    // The label goes out even when the ring is hidden.
    if (target && !label.empty()) accessibility_.focus(label);
    const bool shown = target && input_.navigating();
    if (shown) {
        // Measured again on each call while shown, so the ring follows an object that moves or
        // changes size.
        ring_->surround(FocusOrder::boxOf(*target), radius);
        // Over an alert that opened since.
        if (overlay_.indexOf(*ring_) != overlay_.numChildren() - 1) ring_->toFront();
    }
    ring_->setVisible(shown);
}

bool FocusNavigator::ringShown() const {
    return ring_->visible();
}

}  // namespace engine
