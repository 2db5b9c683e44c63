#pragma once

#include "engine/display/group.h"

namespace engine {

// The top of the display tree, in drawing order: the scenes, a persistent global layer
// that scene changes never touch (letterbox bands, the sparkle), and an overlay on top
// (alerts, the wait spinner, the developer overlay).
class Stage : public Group {
public:
    Stage();
    Group& sceneLayer() { return *sceneLayer_; }
    Group& global() { return *global_; }
    Group& overlay() { return *overlay_; }

private:
    Group* sceneLayer_;
    Group* global_;
    Group* overlay_;
};

}  // namespace engine
