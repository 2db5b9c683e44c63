// The category screen on the real content (22 categories in BR), headless: building it, a
// whole frame without drawing, a whole frame drawn by the software renderer, and a watch for
// texts rendered again although they did not change (the lives countdown runs meanwhile).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "game.h"
#include "scenes/scenes.h"
#include "ui/splashStartWork.h"

namespace {

constexpr int kWarmFrames = 30;
constexpr int kMeasuredFrames = 3000;  // 50 s: the countdown changes 50 times

struct Booted : benchsupport::BootedGame {
    Booted() : benchsupport::BootedGame("category") { game->data().language = "BR"; }

    // The screen on page 3, past the fade; with no lives the countdown is on show.
    void open(bool noLives) {
        auto& d = game->data();
        d.selectX = -2 * 640;
        d.life = noLives ? 0 : 5;
        d.timerRecover = game->nowSeconds();
        game->gotoScene("gameCategory", "fade", 0);
        for (int i = 0; i < kWarmFrames; ++i) app->runFrame();
    }
};

Booted& booted() {
    static Booted b;
    return b;
}

// Leaving the screen and building it again; the fade is 0 ms and nothing is drawn, so the
// time is the previous screen's destroy plus this one's create.
void BM_CategoryBuild(benchmark::State& state) {
    auto& b = booted();
    b.open(false);
    benchsupport::rebuildCategoryScreen(state, b);
    if (b.app->scenes().currentName() != "gameCategory")
        state.SkipWithError("the screen did not open");
}

void runFrames(benchmark::State& state, bool draw) {
    auto& b = booted();
    b.open(true);
    if (b.app->scenes().currentName() != "gameCategory") {
        state.SkipWithError("the screen did not open");
        return;
    }
    b.app->setDrawEnabled(draw);
    for (auto _ : state) b.app->runFrame();
    b.app->setDrawEnabled(true);
    state.counters["drawCalls"] = b.app->lastDrawCalls();
    state.counters["page"] = b.game->data().idCategory;
}

// The whole frame but the draw: input, timers, the arrows' blink tweens, the clouds, the
// pager, the life check; an upper bound of the screen's own logic.
void BM_CategoryFrameLogic(benchmark::State& state) {
    runFrames(state, false);
}
void BM_CategoryFrameDrawn(benchmark::State& state) {
    runFrames(state, true);
}

void BM_CategoryTextRenders(benchmark::State& state) {
    auto& b = booted();
    b.open(true);
    benchsupport::watchTextRenders(state, *b.app);
}

}  // namespace

BENCHMARK(BM_CategoryBuild)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CategoryFrameLogic)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_CategoryFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_CategoryTextRenders)->Iterations(kMeasuredFrames);

BENCHMARK_MAIN();
