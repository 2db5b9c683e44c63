#include "engine/display/stage.h"

namespace engine {

Stage::Stage()
    : sceneLayer_(&add<Group>()), global_(&add<Group>()), overlay_(&add<Group>()) {
    setName("stage");
    sceneLayer_->setName("scenes");
    global_->setName("global");
    overlay_->setName("overlay");
}

}  // namespace engine
