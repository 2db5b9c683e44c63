#pragma once

#include <cstdint>

#include "engine/display/display_object.h"
#include "engine/particles/particle_system.h"

namespace engine {

class App;

// A display object that runs a ParticleSystem and draws its particles as textured quads
// centred on the emitter's position, coloured by each particle's colour and blended as the
// parameters say (additive for 1,1). It takes no touches.
class ParticleEmitter : public DisplayObject {
public:
    explicit ParticleEmitter(ParticleParams params, std::uint32_t seed = 1);

    // Called once a frame with the frame's time step (see driveEmitter).
    void update(double dtMs);
    void stop() { system_.stop(); }
    // No more emission and every particle dead: the owner may remove the emitter.
    bool finished() const { return system_.finished(); }

    ParticleSystem& system() { return system_; }
    const ParticleSystem& system() const { return system_; }

    Size size() const override { return {}; }
    void drawSelf(Painter& painter, const DrawState& state) override;
    bool containsLocal(Point) const override { return false; }
    bool cullable() const override { return false; }

private:
    ParticleSystem system_;
};

// Updates the emitter from the App's per-frame listeners until the emitter is deleted, when
// the listener removes itself. Returns the listener's id.
int driveEmitter(App& app, ParticleEmitter& emitter);

}  // namespace engine
