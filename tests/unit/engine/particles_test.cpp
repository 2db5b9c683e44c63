/*
 * Steps particle systems through simulated time at a fixed frame length and checks how many
 * particles are born, how long they live and where they go. The tests start from one shared set of
 * parameters, change what they need and pass a fixed seed, so the random choices repeat from run
 * to run. The later tests wrap a system in an emitter and hand it a painter that stores the
 * triangles instead of drawing them. Time passes only through update calls, so nothing depends on
 * the real clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/painter.h"
#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_system.h"
#include "support/fake_resources.h"

namespace engine {
namespace {

constexpr double kFrameMs = 1000.0 / 60;

// Runs the system for `seconds` at 60 frames a second.
void run(ParticleSystem& system, double seconds) {
    // Rounding gives whole frames: 0.5 seconds is 30 updates and 1.1 seconds is 66.
    for (long i = 0; i < std::lround(seconds * 60); ++i) system.update(kFrameMs);
}

// The emission rate follows from the maximum and the lifespan: 10 particles over 1 second is ten a
// second, so a duration of 2 gives about twenty in all.
ParticleParams steady() {
    ParticleParams p;
    p.maxParticles = 10;
    p.particleLifespan = 1;  // ten a second keeps ten alive
    p.duration = 2;
    p.speed = 100;
    return p;
}

TEST(ParticlesTest, EmitsAtTheSteadyRateForItsDurationThenStops) {
    ParticleSystem system(steady(), 7);
    run(system, 1);
    EXPECT_NEAR(system.emittedCount(), 10, 1);
    EXPECT_LE(system.particles().size(), 10u);
    // Brings the total to 2.1 seconds, just past the duration. The further second below shows that
    // the count then stays put.
    run(system, 1.1);
    EXPECT_FALSE(system.emitting());
    const int total = system.emittedCount();
    EXPECT_NEAR(total, 20, 1);
    run(system, 1);
    EXPECT_EQ(system.emittedCount(), total);
}

TEST(ParticlesTest, AllDeadAfterTheLongestLifespan) {
    ParticleParams p = steady();
    p.particleLifespanVariance = 0.5f;
    ParticleSystem system(p, 3);
    // A particle born as emission ends at 2 seconds can live 1 + 0.5 seconds, so the last one is
    // dead by 3.5. The extra 0.1 leaves six frames of slack.
    run(system, 2 + 1.5 + 0.1);
    EXPECT_TRUE(system.finished());
}

TEST(ParticlesTest, ForeverKeepsEmitting) {
    ParticleParams p = steady();
    // A negative duration means no end. Ten seconds at ten a second make about 100 births, and 90
    // leaves room for the start.
    p.duration = -1;
    ParticleSystem system(p, 3);
    run(system, 10);
    EXPECT_TRUE(system.emitting());
    EXPECT_GT(system.emittedCount(), 90);
}

TEST(ParticlesTest, NeverMoreAliveThanTheMaximum) {
    ParticleParams p = steady();
    // The shorter life raises the rate to about 33 a second, while the variance lets single
    // particles live up to 5.3 seconds. Without a cap on the living, the count would soon pass
    // ten.
    p.particleLifespan = 0.3f;
    p.particleLifespanVariance = 5;  // lives far beyond the rate's assumption
    p.duration = -1;
    ParticleSystem system(p, 11);
    for (int i = 0; i < 300; ++i) {
        system.update(kFrameMs);
        ASSERT_LE(system.particles().size(), 10u);
    }
}

TEST(ParticlesTest, SameSeedSameParticles) {
    ParticleParams p = steady();
    // The variances give the seed something to decide; with fixed angle and speed, different seeds
    // could give the same paths.
    p.angleVariance = 180;
    p.speedVariance = 50;
    ParticleSystem a(p, 42), b(p, 42), c(p, 43);
    run(a, 0.5);
    run(b, 0.5);
    run(c, 0.5);
    // Stops the test on a mismatch, because the loop uses a's size to index b as well.
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (std::size_t i = 0; i < a.particles().size(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    }
    EXPECT_NE(a.particles().front().position, c.particles().front().position);
}

TEST(ParticlesTest, GravityModeMovesAlongTheAngle) {
    ParticleParams p = steady();
    p.angle = 90;  // up in the designer's frame, with yCoordFlipped -1
    // One particle with a life of one second: it is born early in the half second and is still
    // alive at the check. At speed 100 it rises up to 50 units, and the limit of 30 allows for the
    // frame of its birth.
    p.maxParticles = 1;
    ParticleSystem system(p, 1);
    run(system, 0.5);
    ASSERT_EQ(system.particles().size(), 1u);
    const Particle& q = system.particles().front();
    EXPECT_NEAR(q.position.x, 0, 0.01);
    EXPECT_LT(q.position.y, -30) << "up is negative y on the screen";
}

TEST(ParticlesTest, SizeAndColourReachTheirFinishValuesOverTheLife) {
    ParticleParams p = steady();
    p.maxParticles = 1;
    p.startParticleSize = 10;
    p.finishParticleSize = 30;
    p.startColor = {1, 0, 0, 1};
    p.finishColor = {0, 0, 1, 0};
    ParticleSystem system(p, 1);
    system.update(kFrameMs);  // born, not yet aged
    // Half of the one-second life, so each value is halfway: size 10 to 30 gives 20, and red 1 to
    // 0 gives 0.5. One frame more or less shifts the size by 0.33 and a colour by 0.017, both
    // within the tolerances.
    run(system, 0.5);
    ASSERT_EQ(system.particles().size(), 1u);
    const Particle& q = system.particles().front();
    EXPECT_NEAR(q.size, 20, 0.5);
    EXPECT_NEAR(q.color.r, 0.5, 0.02);
    EXPECT_NEAR(q.color.b, 0.5, 0.02);
}

TEST(ParticlesTest, RadialModeCirclesAtTheRadius) {
    ParticleParams p = steady();
    p.emitterType = 1;
    p.maxParticles = 1;
    // Equal radii keep the distance at 100 for the whole life. The check measures only that
    // distance, so it holds whatever angle the particle started from or has turned to.
    p.maxRadius = 100;
    p.minRadius = 100;
    p.rotatePerSecond = 90;
    ParticleSystem system(p, 1);
    run(system, 0.5);
    ASSERT_EQ(system.particles().size(), 1u);
    const Point at = system.particles().front().position;
    EXPECT_NEAR(std::hypot(at.x, at.y), 100, 0.01);
}

TEST(ParticlesTest, LoadsTheDesignerKeysFromJson) {
    const auto j = nlohmann::json::parse(R"({
        "maxParticles": 30, "duration": 0.5, "emitterType": 0, "particleLifespan": 0.3,
        "particleLifespanVariance": 5, "angle": -357, "angleVariance": -190, "speed": 200,
        "sourcePositionVariancex": 7, "gravityy": -1.43, "rotatePerSecond": 111.32,
        "startParticleSize": 49, "finishParticleSize": 31, "rotationEnd": 1,
        "startColorRed": 0.3921995, "startColorAlpha": 0.76, "startColorVarianceBlue": 0.88,
        "finishColorGreen": 0.8688255, "finishColorVarianceAlpha": 0.46,
        "blendFuncSource": 1, "blendFuncDestination": 1, "yCoordFlipped": -1,
        "textureFileName": "data/graphic/particule/sparkle.png", "unknownKey": "ignored"
    })");
    const ParticleParams p = ParticleParams::fromJson(j);
    EXPECT_EQ(p.maxParticles, 30);
    EXPECT_FLOAT_EQ(p.duration, 0.5f);
    EXPECT_FLOAT_EQ(p.particleLifespanVariance, 5);
    // Values are taken as written: a negative variance is neither rejected nor made positive.
    EXPECT_FLOAT_EQ(p.angleVariance, -190);
    EXPECT_FLOAT_EQ(p.sourcePositionVariancex, 7);
    EXPECT_FLOAT_EQ(p.sourcePositionVariancey, 0) << "missing keys keep their default";
    EXPECT_FLOAT_EQ(p.gravityy, -1.43f);
    EXPECT_FLOAT_EQ(p.rotatePerSecond, 111.32f);
    EXPECT_FLOAT_EQ(p.finishParticleSize, 31);
    EXPECT_FLOAT_EQ(p.startColor.r, 0.3921995f);
    EXPECT_FLOAT_EQ(p.startColor.a, 0.76f);
    EXPECT_FLOAT_EQ(p.startColorVariance.b, 0.88f);
    EXPECT_FLOAT_EQ(p.finishColor.g, 0.8688255f);
    EXPECT_FLOAT_EQ(p.finishColorVariance.a, 0.46f);
    // The source and destination factors are both 1 in the JSON, which selects additive blending.
    EXPECT_TRUE(p.additive());
    EXPECT_EQ(p.textureFileName, "data/graphic/particule/sparkle.png");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Records the triangles an emitter hands over.
class RecordingPainter final : public Painter {
public:
    explicit RecordingPainter(Resources& r) : resources_(r) {}
    void drawTexture(const Texture&, const TextureRegion&, const Matrix&, float, float, Color,
                     BlendMode) override {}
    void fillRect(const Matrix&, float, float, Color, BlendMode) override {}
    void drawTriangles(const Vertex* v, int count, const Texture*, BlendMode b) override {
        // Copies the vertices, since the caller's array need not outlast the call. Each call
        // replaces the one before, so a test sees only the last batch.
        vertices.assign(v, v + count);
        blend = b;
    }
    Resources& resources() override { return resources_; }
    double nowMs() const override { return 0; }
    Bounds visibleArea() const override { return {0, 0, 640, 960}; }

    std::vector<Vertex> vertices;
    BlendMode blend = BlendMode::Normal;

private:
    // Only referenced, so the resources have to be declared before the painter in each test.
    Resources& resources_;
};

TEST(ParticleEmitterTest, DrawsOneQuadPerLiveParticleAdditivelyAtTheEmitter) {
    ParticleParams p = steady();
    p.speed = 0;
    p.startParticleSize = p.finishParticleSize = 20;
    p.startColor = p.finishColor = {1, 0.5f, 0, 1};
    p.blendFuncSource = p.blendFuncDestination = 1;
    ParticleEmitter emitter(p, 5);
    emitter.setPosition(300, 400);
    // Half a second at ten a second leaves about five particles alive, each worth two triangles,
    // or six vertices.
    for (int i = 0; i < 30; ++i) emitter.update(kFrameMs);

    testsupport::FakeResources resources{testsupport::FakeResources::Texts::Wrapped,
                                         testsupport::FakeResources::Pictures::None};
    RecordingPainter painter(resources);
    DrawState state;
    // drawSelf is called directly here, so the test supplies the placement and opacity itself.
    state.world = emitter.worldMatrix();
    state.alpha = 0.5f;
    emitter.drawSelf(painter, state);
    ASSERT_EQ(painter.vertices.size(), emitter.system().particles().size() * 6);
    EXPECT_EQ(painter.blend, BlendMode::Add);
    for (const Vertex& v : painter.vertices) {
        // With speed 0 the particles stay at the emitter, and a size of 20 puts each corner 10
        // units from the centre on both axes.
        EXPECT_NEAR(v.position.x, 300, 10.01);
        EXPECT_NEAR(v.position.y, 400, 10.01);
        // Green stays at 0.5 although the opacity is 0.5 too: opacity scales alpha only, and the
        // colours are not premultiplied.
        EXPECT_FLOAT_EQ(v.color.g, 0.5f);
        EXPECT_FLOAT_EQ(v.color.a, 0.5f) << "the object's opacity modulates the particles";
    }
}

TEST(ParticleEmitterTest, MissingTextureDrawsNothing) {
    ParticleParams p = steady();
    p.textureFileName = "data/graphic/none.png";
    ParticleEmitter emitter(p, 5);
    // One update is enough for a birth, so the empty result comes from the picture that cannot be
    // found, not from a lack of particles.
    emitter.update(kFrameMs);
    testsupport::FakeResources resources{testsupport::FakeResources::Texts::Wrapped,
                                         testsupport::FakeResources::Pictures::None};
    RecordingPainter painter(resources);
    emitter.drawSelf(painter, DrawState{});
    EXPECT_TRUE(painter.vertices.empty());
}

}  // namespace
}  // namespace engine
