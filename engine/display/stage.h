#pragma once

#include "engine/display/group.h"

namespace engine {

// The top of the display tree, in drawing order: the scenes, the current screen's effects
// (bursts that go with the screen), a persistent global layer that scene changes never
// touch (letterbox bands), and an overlay on top (alerts, the wait spinner, the developer
// overlay). Everything but the global layer is clipped to the logical screen, so only the
// bands show outside it.
class Stage : public Group {
public:
    Stage();
    Group& sceneLayer() { return *sceneLayer_; }
    // Emptied whenever the current scene is left (see App).
    Group& effects() { return *effects_; }
    Group& global() { return *global_; }
    Group& overlay() { return *overlay_; }

    // The logical screen the clipped layers are limited to.
    void setContentArea(float width, float height);

private:
    Group* sceneLayer_;
    Group* effects_;
    Group* global_;
    Group* overlay_;
};

}  // namespace engine
