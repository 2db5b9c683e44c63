#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

// Owns its children; draws them in order, the last on top. A group's (x, y) is the origin of
// its children; its anchor is ignored, so scale and rotation turn about that origin.
class Group : public DisplayObject {
public:
    Group();
    ~Group() override;

    template <class T, class... A>
    T& add(A&&... args) {
        return static_cast<T&>(insert(std::make_unique<T>(std::forward<A>(args)...)));
    }
    template <class T, class... A>
    T& addAt(int index, A&&... args) {
        return static_cast<T&>(insert(std::make_unique<T>(std::forward<A>(args)...), index));
    }
    // index -1 (or past the end) puts the child on top.
    DisplayObject& insert(std::unique_ptr<DisplayObject> child, int index = -1);
    // Moves an object from wherever it is into this group.
    DisplayObject& adopt(DisplayObject& child, int index = -1);
    // Takes a child out without deleting it; null when it is not a child.
    std::unique_ptr<DisplayObject> release(DisplayObject& child);
    // Deletes a child (deferred during a touch dispatch, see removeSelf()).
    void remove(DisplayObject& child);
    void clear();

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject& child(int index) const { return *children_.at(index); }
    // -1 when not a child.
    int indexOf(const DisplayObject& child) const;
    // Children and their children, each counted once.
    int countDescendants() const;

    Size size() const override;
    Matrix localMatrix() const override;
    Bounds contentBounds() const override;
    void drawSelf(Painter& painter, const DrawState& state) override;
    void removeAllListeners() override;
    bool isGroup() const override { return true; }
    bool cullable() const override { return false; }

    // Children are drawn only inside this box of the group's space (in the stage, the
    // upright box around it). Touches are not clipped.
    void setClip(std::optional<Bounds> box) {
        clip_ = box;
        markChanged();
    }
    const std::optional<Bounds>& clip() const { return clip_; }
    // While set, the children are drawn as one picture of the box (0,0)-(width, height)
    // of the group's space, and the picture takes the group's opacity and transform: a
    // fading screen fades as a whole, not each object on its own over the others.
    void setFlattened(std::optional<Size> box) { flattened_ = box; }
    const std::optional<Size>& flattened() const { return flattened_; }

    // Appends the objects under a stage point that have a touch handler, topmost first.
    void collectTouchTargets(Point stage, std::vector<DisplayObject*>& out) const;

    // While a guard on the top group of a tree is held, deletions in that tree wait and are
    // applied when the last guard ends: handlers stored on an object may remove it.
    class RemovalGuard {
    public:
        explicit RemovalGuard(Group& root);
        ~RemovalGuard();
        RemovalGuard(const RemovalGuard&) = delete;
        RemovalGuard& operator=(const RemovalGuard&) = delete;

    private:
        Group& root_;
    };

private:
    friend class DisplayObject;

    Group& topGroup();
    void flushRemovals();
    void reorder(DisplayObject& child, bool front);
    void drawChildren(Painter& painter, const DrawState& state);

    std::vector<std::unique_ptr<DisplayObject>> children_;
    std::optional<Bounds> clip_;
    std::optional<Size> flattened_;
    int guardDepth_ = 0;
    std::vector<std::pair<std::weak_ptr<void>, DisplayObject*>> pendingRemovals_;
};

}  // namespace engine
