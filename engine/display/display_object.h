#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/input/events.h"

namespace engine {

class Group;
class Painter;

enum class BlendMode { Normal, Add };

enum class FilterKind { None, Contrast, Swirl };

// Per-object picture filters. Contrast 1 and swirl 0 leave the picture as it is.
struct Filter {
    FilterKind kind = FilterKind::None;
    float amount = 0;

    static Filter none() { return {}; }
    static Filter contrast(float amount) { return {FilterKind::Contrast, amount}; }
    static Filter swirl(float amount) { return {FilterKind::Swirl, amount}; }
    bool isIdentity() const;
    bool operator==(const Filter&) const = default;
};

// A turn about the vertical axis like a tossed coin: the width shrinks by |cos(angle)|, the
// near edge grows by `perspective`, and the picture darkens as it turns edge-on.
struct CoinFlip {
    float angle = 0;  // degrees
    float perspective = 0.25f;
    float darkness = 0.75f;
    float brightness = 0.25f;  // kept for callers; shading only darkens
    bool showBack = true;      // past 90 degrees the mirrored picture shows; else nothing
    bool operator==(const CoinFlip&) const = default;
};

// Properties a tween can drive by name.
enum class Property { X, Y, XScale, YScale, Rotation, Alpha, Width, Height, FlipAngle };

// What the renderer hands to drawSelf: the full transform of the object's box (origin at its
// top-left corner, one unit per content pixel), the opacity and tint inherited from parents.
struct DrawState {
    Matrix world;
    float alpha = 1;
    Color tint = Color::white();
    BlendMode blend = BlendMode::Normal;
};

// Returns true to consume the event.
using TouchHandler = std::function<bool(const TouchEvent&)>;

// Base of everything on screen. Position is in the parent's space; the anchor (0..1 of the
// content size, default the centre) is the point that sits at (x, y) and the pivot of scale
// and rotation. Objects are owned by their Group; pointers to them never own, and alive()
// tells holders (tweens, timers) when the object is gone.
class DisplayObject {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float x) { assign(x_, x); }
    void setY(float y) { assign(y_, y); }
    void setPosition(float x, float y) { assign(x_, x), assign(y_, y); }
    void translate(float dx, float dy) { assign(x_, x_ + dx), assign(y_, y_ + dy); }

    float anchorX() const { return anchorX_; }
    float anchorY() const { return anchorY_; }
    void setAnchor(float ax, float ay) { assign(anchorX_, ax), assign(anchorY_, ay); }

    float xScale() const { return xScale_; }
    float yScale() const { return yScale_; }
    void setScale(float sx, float sy) { assign(xScale_, sx), assign(yScale_, sy); }
    void setXScale(float s) { assign(xScale_, s); }
    void setYScale(float s) { assign(yScale_, s); }

    float rotation() const { return rotation_; }  // degrees, clockwise on screen
    void setRotation(float degrees) { assign(rotation_, degrees); }
    void rotate(float degrees) { assign(rotation_, rotation_ + degrees); }

    float alpha() const { return alpha_; }
    void setAlpha(float alpha);

    // Hidden objects are neither drawn nor touched. Objects with alpha 0 are not drawn but
    // still take touches, as on the phone engines the game was written for.
    bool visible() const { return visible_; }
    void setVisible(bool visible) { assign(visible_, visible); }

    // Multiplied into the picture's colours.
    const Color& tint() const { return tint_; }
    void setTint(Color tint) { assign(tint_, tint); }

    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { assign(blend_, blend); }

    const Filter& filter() const { return filter_; }
    void setFilter(Filter filter) { assign(filter_, filter); }

    const CoinFlip& coinFlip() const { return flip_; }
    void setCoinFlip(CoinFlip flip) { assign(flip_, flip); }
    void setFlipAngle(float degrees) { assign(flip_.angle, degrees); }

    // Decoration (a flower, the sun, a spinner) that must keep clear of texts and controls;
    // the layout walk reports any overlap.
    bool decoration() const { return decoration_; }
    void setDecoration(bool decoration) { decoration_ = decoration; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Content size before scaling. Images: the picture (or the size asked for); texts: the
    // rendered lines; groups: the box around the children.
    virtual Size size() const = 0;
    float width() const { return size().width; }
    float height() const { return size().height; }
    // Only objects whose size is theirs to choose (images, rectangles) honour these.
    virtual void setSize(float width, float height);
    void setWidth(float width) { setSize(width, height()); }
    void setHeight(float height) { setSize(width(), height); }

    float property(Property p) const;
    void setProperty(Property p, float value);

    Group* parent() const { return parent_; }
    // Moves the object to the top (drawn last) or the bottom of its parent.
    void toFront();
    void toBack();
    // Takes the object out of its parent and deletes it. Inside a touch dispatch the deletion
    // waits until the dispatch is over; the object is already hidden from draws and touches.
    void removeSelf();
    bool removalPending() const { return removalPending_; }

    // Expires when the object is deleted.
    std::weak_ptr<void> alive() const { return alive_; }

    // Parent space <- content box space (origin at the box's top-left corner).
    virtual Matrix localMatrix() const;
    // Stage space <- content box space.
    Matrix worldMatrix() const;
    // The box in stage (logical screen) coordinates.
    virtual Bounds contentBounds() const;
    Point contentToStage(Point p) const;
    // False when the transform cannot be inverted (a zero scale).
    bool stageToContent(Point stage, Point& out) const;

    // True when the stage point lies on the object: visible, not pending removal, alpha
    // ignored, through every parent's transform.
    bool hitTest(Point stage) const;

    void setTouchHandler(TouchHandler handler) { touch_ = std::move(handler); }
    bool hasTouchHandler() const { return static_cast<bool>(touch_); }
    // Called by the input router; false when there is no handler or it did not consume.
    bool dispatchTouch(const TouchEvent& event);
    // Drops the touch handler; groups pass it on to their children.
    virtual void removeAllListeners() { touch_ = nullptr; }

    // Called by the renderer once a frame while the object is visible, not fully
    // transparent and on screen; state.world already includes this object's transform.
    virtual void drawSelf(Painter& painter, const DrawState& state) = 0;
    // Called by hit tests with a point in content box space; the default takes the whole box.
    virtual bool containsLocal(Point p) const;
    // Touches land only inside this box of content space (origin at the box's top-left
    // corner) when one is set: a picture with a rim or a lip reacts to its face alone.
    void setHitBox(std::optional<Bounds> box) { hitBox_ = box; }
    const std::optional<Bounds>& hitBox() const { return hitBox_; }
    // What hit tests ask: the hit box when set, else containsLocal.
    bool hitsLocal(Point p) const { return hitBox_ ? hitBox_->contains(p) : containsLocal(p); }
    virtual bool isGroup() const { return false; }

    // Whether the world bounds of leaves are tested against the window before drawing.
    virtual bool cullable() const { return true; }

    // Anything that may change the picture calls this: it flags the top of the tree, so a
    // frame in which nothing was flagged need not be drawn again.
    void markChanged();
    // On the top of a tree: whether something in it changed since the last call; clears it.
    bool takeChanged() {
        const bool was = changed_;
        changed_ = false;
        return was;
    }
    // Unique to this object for the run, and renewed by every change of it: a picture drawn
    // by the same object at the same revision is the same picture.
    std::uint64_t serial() const { return serial_; }
    std::uint64_t revision() const { return revision_; }

protected:
    template <class T>
    void assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markChanged();
    }

private:
    friend class Group;

    float x_ = 0, y_ = 0;
    float anchorX_ = 0.5f, anchorY_ = 0.5f;
    float xScale_ = 1, yScale_ = 1;
    float rotation_ = 0;
    float alpha_ = 1;
    bool visible_ = true;
    bool removalPending_ = false;
    bool decoration_ = false;
    bool changed_ = true;  // read on the top of a tree only
    std::uint64_t serial_;
    std::uint64_t revision_;
    Color tint_ = Color::white();
    BlendMode blend_ = BlendMode::Normal;
    Filter filter_;
    CoinFlip flip_;
    std::string name_;
    Group* parent_ = nullptr;
    TouchHandler touch_;
    std::optional<Bounds> hitBox_;
    std::shared_ptr<int> alive_;
};

}  // namespace engine
