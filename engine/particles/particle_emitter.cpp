/*
 * Steps a particle system and draws its particles as one batch of triangles. update advances the
 * simulation, while drawSelf only reads it: each particle becomes a rotated quad in the emitter's
 * own space, is mapped through the world matrix, and all quads go out in one call with a shared
 * texture and blend mode.
 */
#include "engine/particles/particle_emitter.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/display/painter.h"
#include "engine/display/resources.h"

namespace engine {

ParticleEmitter::ParticleEmitter(ParticleParams params, std::uint32_t seed)
    : system_(std::move(params), seed) {}

void ParticleEmitter::update(double dtMs) {
    // The earlier state counts too, so the update in which the last particle dies still marks a
    // change.
    const bool had = !system_.particles().empty();
    system_.update(dtMs);
    if (had || !system_.particles().empty()) markChanged();
}

void ParticleEmitter::drawSelf(Painter& painter, const DrawState& state) {
    const ParticleParams& params = system_.params();
    const Texture* texture = nullptr;
    if (!params.textureFileName.empty()) {
        texture = painter.resources().texture(params.textureFileName);
        if (!texture) return;  // missing picture: logged by Resources, nothing drawn
    }
    const BlendMode blend = params.additive() ? BlendMode::Add : state.blend;
    std::vector<Vertex> vertices;
    vertices.reserve(system_.particles().size() * 6);
    constexpr std::array<Point, 4> kCorners{
        {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    constexpr std::array<Point, 4> kUv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (const Particle& p : system_.particles()) {
        if (p.timeToLive <= 0 || p.size <= 0) continue;
        const float turn = p.rotation * std::numbers::pi_v<float> / 180;
        // The size is folded into the sine and cosine. For size 10 turned by 90 degrees, c is 0
        // and s is 10, so the corner (-0.5, -0.5) lands at (5, -5) from the particle's position.
        const float c = std::cos(turn) * p.size, s = std::sin(turn) * p.size;
        Color color = p.color * state.tint;
        color.a *= state.alpha;
        std::array<Vertex, 4> quad;
        for (std::size_t i = 0; i < 4; ++i) {
            const Point k = kCorners[i];
            const Point local{p.position.x + k.x * c - k.y * s, p.position.y + k.x * s + k.y * c};
            quad[i] = {state.world.apply(local), color, kUv[i]};
        }
        // Two triangles share the diagonal from corner 0 to corner 2, hence six vertices a
        // particle.
        for (std::size_t i : {0, 1, 2, 0, 2, 3}) vertices.push_back(quad[i]);
    }
    if (vertices.empty()) return;
    painter.drawTriangles(vertices.data(), static_cast<int>(vertices.size()), texture, blend);
}

}  // namespace engine
