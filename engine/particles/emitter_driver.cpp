// Apart from the emitter so the emitter links without the App.
#include "engine/app.h"
#include "engine/particles/particle_emitter.h"

namespace engine {

int driveEmitter(App& app, ParticleEmitter& emitter) {
    auto id = std::make_shared<int>(0);
    std::weak_ptr<void> alive = emitter.alive();
    ParticleEmitter* target = &emitter;  // valid while `alive` has not expired
    *id = app.addFrameListener([&app, id, alive, target](const FrameEvent& frame) {
        if (alive.expired()) {
            app.removeFrameListener(*id);
            return;
        }
        target->update(frame.deltaMs);
    });
    return *id;
}

}  // namespace engine
