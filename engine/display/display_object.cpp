/*
 * Holds the shared behaviour of objects in the display tree: change stamps, access to properties
 * by key, transforms and hit tests. A local matrix places an object's box in its parent, and
 * chaining these up to the root gives the stage position that bounds, point conversion and hit
 * tests rest on. A change renews the object's own revision and flags the root of its tree, so it
 * can be noticed there without a walk through the children.
 */
#include "engine/display/display_object.h"

#include <cmath>
#include <numbers>

#include "engine/display/group.h"

namespace engine {

// The neutral amount depends on the kind and is compared exactly: a contrast of 0.999 still counts
// as a filter.
bool Filter::isIdentity() const {
    switch (kind) {
        case FilterKind::None:
            return true;
        case FilterKind::Contrast:
            return amount == 1;
        case FilterKind::Swirl:
            return amount == 0;
    }
    return true;
}

namespace {

// One counter for serials and revisions: a new object never meets an old object's numbers.
std::uint64_t nextStamp() {
    static std::uint64_t stamp = 0;
    // The first stamp is 1, so 0 is never handed out.
    return ++stamp;
}

}  // namespace

DisplayObject::DisplayObject()
    : serial_(nextStamp()), revision_(nextStamp()), alive_(std::make_shared<int>(0)) {}

DisplayObject::~DisplayObject() = default;

void DisplayObject::setAlpha(float alpha) {
    assign(alpha_, std::clamp(alpha, 0.0f, 1.0f));
}

void DisplayObject::markChanged() {
    revision_ = nextStamp();
    DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    top->changed_ = true;
}

// Ignores both values: an object that keeps this version does not change size.
void DisplayObject::setSize(float, float) {}

float DisplayObject::property(Property p) const {
    switch (p) {
        case Property::X:
            return x_;
        case Property::Y:
            return y_;
        case Property::XScale:
            return xScale_;
        case Property::YScale:
            return yScale_;
        case Property::Rotation:
            return rotation_;
        case Property::Alpha:
            return alpha_;
        case Property::Width:
            return width();
        case Property::Height:
            return height();
        case Property::FlipAngle:
            return flip_.angle;
    }
    return 0;
}

// Goes through the setters rather than the fields, so an alpha of 1.4 set by key is still clamped
// to 1.
void DisplayObject::setProperty(Property p, float value) {
    switch (p) {
        case Property::X:
            setX(value);
            break;
        case Property::Y:
            setY(value);
            break;
        case Property::XScale:
            setXScale(value);
            break;
        case Property::YScale:
            setYScale(value);
            break;
        case Property::Rotation:
            setRotation(value);
            break;
        case Property::Alpha:
            setAlpha(value);
            break;
        case Property::Width:
            setWidth(value);
            break;
        case Property::Height:
            setHeight(value);
            break;
        case Property::FlipAngle:
            setFlipAngle(value);
            break;
    }
}

void DisplayObject::toFront() {
    // An object without a parent has no siblings to be ordered among, so the call does nothing.
    if (parent_) parent_->reorder(*this, true);
}

void DisplayObject::toBack() {
    if (parent_) parent_->reorder(*this, false);
}

void DisplayObject::removeSelf() {
    if (parent_) parent_->remove(*this);
}

Matrix DisplayObject::localMatrix() const {
    const Size box = size();
    float sx = xScale_;
    if (flip_.angle != 0) {
        // A flip shows as a horizontal squeeze: 60 degrees halves the width, and 180 gives -1, a
        // mirror image.
        sx *= static_cast<float>(std::cos(flip_.angle * std::numbers::pi / 180.0));
    }
    // The rightmost factor acts on a point first: the anchor moves to the origin, then scale and
    // rotation turn about it, then x and y place it. With anchorX 0.5 and width 100, the box first
    // shifts left by 50.
    Matrix m = Matrix::translate(x_, y_);
    if (rotation_ != 0) m = m * Matrix::rotateDegrees(rotation_);
    if (sx != 1 || yScale_ != 1) m = m * Matrix::scale(sx, yScale_);
    return m * Matrix::translate(-anchorX_ * box.width, -anchorY_ * box.height);
}

Matrix DisplayObject::worldMatrix() const {
    Matrix m = localMatrix();
    // Each parent goes on the left, so it acts after the transforms of everything below it.
    for (const Group* p = parent_; p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Bounds DisplayObject::contentBounds() const {
    const Size box = size();
    return worldMatrix().mapBox(box.width, box.height);
}

Point DisplayObject::contentToStage(Point p) const {
    return worldMatrix().apply(p);
}

bool DisplayObject::stageToContent(Point stage, Point& out) const {
    Matrix inverse;
    // A scale of 0 flattens the box and leaves no inverse; out is then left untouched.
    if (!worldMatrix().inverse(inverse)) return false;
    out = inverse.apply(stage);
    return true;
}

bool DisplayObject::hitTest(Point stage) const {
    // The walk includes the ancestors, so an object inside a hidden group, or one waiting to be
    // removed, cannot be hit.
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->visible_ || o->removalPending_) return false;
    }
    if (isGroup()) {
        const auto& group = static_cast<const Group&>(*this);
        // Goes from the last child to the first and stops at the first hit. A group has no area of
        // its own: a point between its children misses.
        for (int i = group.numChildren() - 1; i >= 0; --i) {
            if (group.child(i).hitTest(stage)) return true;
        }
        return false;
    }
    Point local;
    return stageToContent(stage, local) && hitsLocal(local);
}

bool DisplayObject::containsLocal(Point p) const {
    const Size box = size();
    // All four edges count as inside, so p.x equal to the width is a hit.
    return p.x >= 0 && p.y >= 0 && p.x <= box.width && p.y <= box.height;
}

bool DisplayObject::dispatchTouch(const TouchEvent& event) {
    // Without a handler the answer is false; otherwise the handler's own result is passed back.
    if (!touch_) return false;
    // A copy: the handler may replace itself.
    TouchHandler handler = touch_;
    return handler(event);
}

}  // namespace engine
