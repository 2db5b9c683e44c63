#pragma once

#include "engine/display/display_object.h"

namespace engine {

// The ring around the button a key or a gamepad would press: a warm gold outline with a thin
// dark edge inside it (it reads on the sky and on light plates) and a soft glow outside (it
// reads on the wood). Placed in stage coordinates around a box; it changes, and so is drawn
// again, only when the box does.
class FocusRing : public DisplayObject {
public:
    static constexpr float kGap = 5;    // between the button's box and the outline
    static constexpr float kLine = 5;   // the gold outline
    static constexpr float kEdge = 2;   // the dark edge inside it
    static constexpr float kGlow = 12;  // the glow beyond it
    static constexpr float kMaxRadius = 30;

    FocusRing();

    // Surrounds this stage box whose corners are rounded by `radius` (negative: half the
    // box's height, up to kMaxRadius, as the game's pill buttons are).
    void surround(const Bounds& box, float radius = -1);
    const Bounds& box() const { return box_; }

    Size size() const override;
    void drawSelf(Painter& painter, const DrawState& state) override;
    // Never in the way of a finger.
    bool containsLocal(Point) const override { return false; }

private:
    Bounds box_;
    float radius_ = 0;
};

}  // namespace engine
