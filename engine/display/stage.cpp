/*
 * Builds four layers in the drawing order given by the member order, and clips all but the global
 * one to a logical screen that starts at 640 by 960.
 */
#include "engine/display/stage.h"

namespace engine {

Stage::Stage()
    : sceneLayer_(&add<Group>()),
      effects_(&add<Group>()),
      global_(&add<Group>()),
      overlay_(&add<Group>()) {
    setName("stage");
    sceneLayer_->setName("scenes");
    effects_->setName("effects");
    global_->setName("global");
    overlay_->setName("overlay");
    setContentArea(640, 960);
}

void Stage::setContentArea(float width, float height) {
    const Bounds area{0, 0, width, height};
    for (Group* layer : {sceneLayer_, effects_, overlay_}) layer->setClip(area);
}

}  // namespace engine
