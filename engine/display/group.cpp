/*
 * Keeps an owned, ordered list of children and walks it to draw, measure and find touch targets.
 * Drawing runs from the first child to the last, passing down transform, opacity, tint and blend;
 * touch collection runs the other way, so the topmost comes first. Deletion is immediate unless a
 * RemovalGuard is held: then children are only marked, and the list of waiting ones sits on the
 * top group until the last guard ends. insert() and release() keep a child's parent link and
 * pending mark in step with the list.
 */
#include "engine/display/group.h"

#include <algorithm>
#include <cmath>

#include "engine/display/painter.h"

namespace engine {

Group::Group() {
    setAnchor(0, 0);
}

Group::~Group() {
    // Children first learn they have no parent, so their destructors never reach back.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject& Group::insert(std::unique_ptr<DisplayObject> child, int index) {
    DisplayObject& ref = *child;
    ref.parent_ = this;
    // Clears the mark so that an object put back before the guard ends survives flushRemovals().
    ref.removalPending_ = false;
    if (index < 0 || index >= numChildren()) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
    markChanged();
    return ref;
}

DisplayObject& Group::adopt(DisplayObject& child, int index) {
    if (child.parent_ == this) {
        // Taken out first, so index counts the list without the child: adopting A at 1 in [A, B,
        // C] gives [B, A, C].
        auto own = release(child);
        return insert(std::move(own), index);
    }
    if (!child.parent_) return child;  // not owned by a group: nothing to take over
    auto own = child.parent_->release(child);
    return insert(std::move(own), index);
}

std::unique_ptr<DisplayObject> Group::release(DisplayObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<DisplayObject> own = std::move(*it);
    children_.erase(it);
    own->parent_ = nullptr;
    own->removalPending_ = false;
    // Called on this group because the child's own link upward is already cut.
    markChanged();
    return own;
}

Group& Group::topGroup() {
    Group* top = this;
    while (top->parent()) top = top->parent();
    return *top;
}

void Group::remove(DisplayObject& child) {
    if (child.parent_ != this) return;
    Group& top = topGroup();
    if (top.guardDepth_ > 0) {
        if (!child.removalPending_) {
            child.removalPending_ = true;
            // The weak pointer travels with the raw one so that flushRemovals() can tell whether
            // the object still exists.
            top.pendingRemovals_.emplace_back(child.alive(), &child);
            markChanged();
        }
        return;
    }
    auto own = release(child);  // deleted here
}

void Group::clear() {
    Group& top = topGroup();
    if (top.guardDepth_ > 0) {
        // Under a guard remove() only marks, so the list does not change while it is walked.
        for (auto& c : children_) remove(*c);
        return;
    }
    // The children are moved out and cut loose before they are deleted at the end of the scope, so
    // their destructors find neither a parent nor a half-cleared list.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) c->parent_ = nullptr;
    if (!old.empty()) markChanged();
}

void Group::flushRemovals() {
    auto pending = std::move(pendingRemovals_);
    pendingRemovals_.clear();
    for (auto& [alive, object] : pending) {
        // An entry is stale when its parent was deleted first and took it along, or when it was
        // released or adopted meanwhile. object may be read only after the expiry test.
        if (alive.expired() || !object->removalPending_ || !object->parent_) continue;
        auto own = object->parent_->release(*object);
    }
}

Group::RemovalGuard::RemovalGuard(Group& root) : root_(root.topGroup()) {
    ++root_.guardDepth_;
}

Group::RemovalGuard::~RemovalGuard() {
    if (--root_.guardDepth_ == 0) root_.flushRemovals();
}

void Group::reorder(DisplayObject& child, bool front) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    // Already in place: leaving here avoids marking a change that would force a redraw.
    if (front ? it + 1 == children_.end() : it == children_.begin()) return;
    auto own = std::move(*it);
    children_.erase(it);
    markChanged();
    if (front) {
        children_.push_back(std::move(own));
    } else {
        children_.insert(children_.begin(), std::move(own));
    }
}

int Group::indexOf(const DisplayObject& child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == &child) return i;
    }
    return -1;
}

int Group::countDescendants() const {
    int n = 0;
    for (const auto& c : children_) {
        ++n;
        if (c->isGroup()) n += static_cast<const Group&>(*c).countDescendants();
    }
    return n;
}

Size Group::size() const {
    Bounds b;
    for (const auto& c : children_) {
        const Size s = c->size();
        b.add(c->localMatrix().mapBox(s.width, s.height));
    }
    return {b.width(), b.height()};
}

// A point is scaled, then rotated, then moved: with x 100, scale 2 and no rotation, a child point
// at 10 lands at 120.
Matrix Group::localMatrix() const {
    Matrix m = Matrix::translate(x(), y());
    if (rotation() != 0) m = m * Matrix::rotateDegrees(rotation());
    if (xScale() != 1 || yScale() != 1) m = m * Matrix::scale(xScale(), yScale());
    return m;
}

Bounds Group::contentBounds() const {
    Bounds b;
    for (const auto& c : children_) b.add(c->contentBounds());
    return b;
}

void Group::drawSelf(Painter& painter, const DrawState& state) {
    if (clip_) {
        const Matrix corner = state.world * Matrix::translate(clip_->xMin, clip_->yMin);
        painter.pushClip(corner.mapBox(clip_->width(), clip_->height()));
    }
    if (flattened_ && painter.beginLayer(flattened_->width, flattened_->height)) {
        // The children see the layer as their stage; the picture takes the group's place.
        DrawState inner;
        inner.tint = state.tint;
        inner.blend = state.blend;
        drawChildren(painter, inner);
        // The group's opacity is applied only here, as inner leaves it at 1; giving it to the
        // children too would count it twice.
        painter.endLayer(state.world, state.alpha);
    } else {
        drawChildren(painter, state);
    }
    if (clip_) painter.popClip();
}

void Group::drawChildren(Painter& painter, const DrawState& state) {
    const Bounds view = painter.visibleArea();
    // Indexes, not iterators: nothing may change the list during a draw, but be safe.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObject& c = *children_[i];
        if (!c.visible() || c.removalPending() || c.alpha() <= 0) continue;
        if (c.coinFlip().angle != 0 && !c.coinFlip().showBack &&
            std::cos(c.coinFlip().angle * 3.14159265f / 180.0f) < 0) {
            continue;  // the back faces us and is not to be shown
        }
        DrawState s;
        s.world = state.world * c.localMatrix();
        s.alpha = state.alpha * c.alpha();
        s.tint = c.tint().isWhite() && c.tint().a >= 1 ? state.tint : state.tint * c.tint();
        // Add is inherited: below an additive group a Normal child is drawn additively too.
        s.blend = c.blendMode() == BlendMode::Add ? BlendMode::Add : state.blend;
        // Groups are not cullable, so they pass this and their children are tested one by one.
        if (c.cullable()) {
            const Size box = c.size();
            if (!s.world.mapBox(box.width, box.height).intersects(view)) continue;
        }
        painter.beginObject(c);
        c.drawSelf(painter, s);
    }
}

void Group::removeAllListeners() {
    DisplayObject::removeAllListeners();
    for (auto& c : children_) c->removeAllListeners();
}

void Group::collectTouchTargets(Point stage, std::vector<DisplayObject*>& out) const {
    for (int i = numChildren() - 1; i >= 0; --i) {
        const DisplayObject& c = *children_[i];
        if (!c.visible() || c.removalPending()) continue;
        if (c.isGroup()) {
            const auto& g = static_cast<const Group&>(c);
            g.collectTouchTargets(stage, out);
            // A group is touched through its children, after them.
            if (g.hasTouchHandler() && g.hitTest(stage)) out.push_back(const_cast<Group*>(&g));
            continue;
        }
        if (!c.hasTouchHandler()) continue;
        Point local;
        // stageToContent() must come first: it fills local, and when it fails nothing can be hit.
        if (c.stageToContent(stage, local) && c.hitsLocal(local)) {
            out.push_back(const_cast<DisplayObject*>(&c));
        }
    }
}

}  // namespace engine
