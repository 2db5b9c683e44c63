// One frame of a busy 640 x 960 screen: 300 pictures (ten turned, ten half transparent),
// 50 texts and a running particle emitter. Measured three ways: in a real window with the
// accelerated renderer, headless with the software renderer, and the logic alone. The window
// has the default size: 85 % of the display height at 2:3 (612 x 918 on a 1080-high screen).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/particles/particle_emitter.h"

namespace {

// Times single frames of one fixed scene. Each benchmark goes through runFrames, which writes the
// PNG fixtures to a temp folder, starts a new app with that folder as its resources, builds the
// scene, warms it up and then times nothing but the runFrame calls. The benchmarks differ only in
// two flags, headless and draw. The fixtures come first because the scene names them, and the
// scene is built only once the app has started. The app lives for one call, so runs share nothing
// but the files on disk, which each call writes again.
constexpr int kPictures = 300;
constexpr int kTurned = 10;
constexpr int kSeeThrough = 10;
constexpr int kTexts = 50;
constexpr int kSide = 48;  // fixture pictures are 48 x 48

// A PNG with stored (uncompressed) deflate blocks: enough for fixtures, no library needed.
class PngWriter {
public:
    // Builds the scanlines, wraps them in a zlib stream, then puts that stream between the header
    // and end chunks. The outer 4 pixels are always opaque, so a colour with a lower alpha shows
    // only inside the rim.
    static void write(const std::string& path, int w, int h, std::array<std::uint8_t, 4> rgba) {
        std::vector<std::uint8_t> raw;
        for (int y = 0; y < h; ++y) {
            raw.push_back(0);  // no row filter
            for (int x = 0; x < w; ++x) {
                const bool rim = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
                raw.insert(raw.end(), {rgba[0], rgba[1], rgba[2],
                                       static_cast<std::uint8_t>(rim ? 255 : rgba[3])});
            }
        }
        std::vector<std::uint8_t> z = {0x78, 0x01};
        // The test for at == 0 lets empty input through once, because the stream needs a final
        // block even with no data; the break on n == 0 then ends the loop.
        for (std::size_t at = 0; at < raw.size() || at == 0;) {
            // A stored block holds its length in 16 bits, hence the cap of 65535. A 48 x 48
            // picture has 48 * (1 + 48 * 4) = 9264 bytes and fits in one block.
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
            z.push_back(at + n == raw.size() ? 1 : 0);
            // The length goes low byte first, then its complement, unlike the big-endian numbers
            // of put32. For 9264 (0x2430) the bytes are 30 24 CF DB.
            z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                               static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
            z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
            at += n;
            if (n == 0) break;
        }
        // Adler-32 of the unpacked bytes, not of the blocks; decoders compare it with what they
        // unpacked. Both sums stay below 65521, so b fits in the upper 16 bits.
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
        put32(z, b << 16 | a);
        std::vector<std::uint8_t> header;
        put32(header, w);
        put32(header, h);
        header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
        std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        chunk(file, "IHDR", header);
        chunk(file, "IDAT", z);
        chunk(file, "IEND", {});
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }

private:
    // Most significant byte first, as PNG wants its numbers and zlib its checksum.
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                    static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    }
    // Works bit by bit without a table, which is fast enough for pictures of a few kilobytes.
    static std::uint32_t crc(const std::vector<std::uint8_t>& data) {
        std::uint32_t c = 0xffffffff;
        for (std::uint8_t v : data) {
            c ^= v;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >> 1) : c >> 1;
        }
        return ~c;
    }
    // The length counts the body alone, while the checksum covers the type and the body. The type
    // must have four characters; its terminating zero is left out.
    static void chunk(std::vector<std::uint8_t>& out, const char* type,
                      const std::vector<std::uint8_t>& body) {
        put32(out, static_cast<std::uint32_t>(body.size()));
        std::vector<std::uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        out.insert(out.end(), typed.begin(), typed.end());
        put32(out, crc(typed));
    }
};

std::string fixtureFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "quendo_bench_frame";
    std::filesystem::create_directories(dir);
    // Four colours give p0.png to p3.png; buildScreen picks them with i % 4, so the two counts
    // must change together.
    const std::array<std::array<std::uint8_t, 4>, 4> colours = {
        {{230, 60, 60, 255}, {60, 200, 90, 255}, {70, 90, 230, 200}, {250, 220, 60, 255}}};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        PngWriter::write((dir / ("p" + std::to_string(i) + ".png")).string(), kSide, kSide,
                         colours[i]);
    }
    PngWriter::write((dir / "spark.png").string(), 16, 16, {255, 255, 255, 160});
    return dir.string();
}

void buildScreen(engine::App& app, const std::string& folder) {
    engine::Group& view = app.stage().sceneLayer().add<engine::Group>();
    for (int i = 0; i < kPictures; ++i) {
        auto& image =
            view.add<engine::Image>(app.resources(), "p" + std::to_string(i % 4) + ".png");
        // 15 columns, 20 rows, overlapping a little, all on screen.
        const int column = i % 15, row = i / 15;
        // The last picture, 299, is in column 14 and row 19, at (612, 898).
        image.setPosition(24 + static_cast<float>(column) * 42, 24 + static_cast<float>(row) * 46);
        // Pictures 0 to 9 turn by 15 to 150, and 10 to 19 are see-through, so no picture is both.
        if (i < kTurned) image.setRotation(15.0f * (i + 1));
        if (i >= kTurned && i < kTurned + kSeeThrough) image.setAlpha(0.5f);
    }
    for (int i = 0; i < kTexts; ++i) {
        auto& text = view.add<engine::Text>(app.resources(), "Text " + std::to_string(i),
                                            engine::TextStyle{"", 24});
        const int column = i % 5, row = i / 5;
        // Text 7 is in column 2 and row 1, at (320, 130); the last one is at (560, 850).
        text.setPosition(80 + static_cast<float>(column) * 120, 40 + static_cast<float>(row) * 90);
    }
    nlohmann::json sparkle = {{"maxParticles", 30},
                              {"duration", -1},
                              {"particleLifespan", 0.3},
                              {"particleLifespanVariance", 0.2},
                              {"speed", 200},
                              {"speedVariance", 50},
                              {"angleVariance", 180},
                              {"startParticleSize", 40},
                              {"finishParticleSize", 20},
                              {"blendFuncSource", 1},
                              {"blendFuncDestination", 1},
                              {"textureFileName", folder + "/spark.png"}};
    auto& emitter = view.add<engine::ParticleEmitter>(engine::ParticleParams::fromJson(sparkle));
    emitter.setPosition(320, 480);
    engine::driveEmitter(app, emitter);
}

// Set-up and warm-up stay outside the timed loop. If the app does not start, the benchmark is
// skipped with an error before the scene is built.
void runFrames(benchmark::State& state, bool headless, bool draw) {
    const std::string folder = fixtureFolder();
    engine::AppOptions options;
    options.headless = headless;
    options.clockEpoch = 1'700'000'000;
    options.resourcesDir = folder;
    options.documentsDir = folder + "/docs";
    options.tempDir = folder + "/tmp";
    engine::AppConfig config;
    config.title = "bench";
    config.appFolder = "quendo-bench";
    engine::App app(config, options);
    if (!app.start()) {
        state.SkipWithError(headless ? "no off-screen renderer" : "no window (set DISPLAY)");
        return;
    }
    buildScreen(app, folder);
    app.setDrawEnabled(draw);
    for (int i = 0; i < 60; ++i) app.runFrame();  // pictures uploaded, emitter at full flow
    for (auto _ : state) app.runFrame();
    // The count of the last frame, not a sum over the run.
    state.counters["drawCalls"] = app.lastDrawCalls();
}

void frameWindow(benchmark::State& state) {
    runFrames(state, false, true);
}
void frameHeadless(benchmark::State& state) {
    runFrames(state, true, true);
}
void frameLogic(benchmark::State& state) {
    runFrames(state, true, false);
}

}  // namespace

// Each repetition calls the function again and so starts a new app; only the aggregates of the
// five are printed.
BENCHMARK(frameWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(frameHeadless)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(frameLogic)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
