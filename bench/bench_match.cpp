// The match screen on the real content, headless: the rules alone, a whole frame without
// drawing, a whole frame drawn by the software renderer, and a watch for texts that are
// rendered again although they did not change.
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
#include "rules/matchRules.h"
#include "scenes/scenes.h"
#include "ui/splashStartWork.h"

namespace {

constexpr int kWarmFrames = 60;
// Fewer frames than the 60 s countdown, so the match is still running when measured.
constexpr int kMeasuredFrames = 2400;

struct Booted : benchsupport::BootedGame {
    Booted() : benchsupport::BootedGame("match") {}

    // A new match in the first category, past its fade and input guard.
    void newMatch() {
        game->data().idCategory = 1;
        game->gotoScene("gamePlay", "fade", 0);
        for (int i = 0; i < kWarmFrames; ++i) app->runFrame();
    }
};

Booted& booted() {
    static Booted b;
    return b;
}

void BM_MatchRulesFrame(benchmark::State& state) {
    hangman::MatchRules rules;
    rules.start({"P", "A", "O", "-", "D", "E", " ", "A", "C", "U", "C", "A", "R"});
    for (auto _ : state) benchmark::DoNotOptimize(rules.frame());
}

void runMatchFrames(benchmark::State& state, bool draw) {
    auto& b = booted();
    b.newMatch();
    if (b.app->scenes().currentName() != "gamePlay") {
        state.SkipWithError("the match did not open");
        return;
    }
    b.app->setDrawEnabled(draw);
    for (auto _ : state) b.app->runFrame();
    b.app->setDrawEnabled(true);
    state.counters["drawCalls"] = b.app->lastDrawCalls();
    state.counters["frameListeners"] = static_cast<double>(b.app->frameListenerCount());
    state.counters["sceneFrames"] = static_cast<double>(b.app->frame());
}

void BM_MatchFrameLogic(benchmark::State& state) {
    runMatchFrames(state, false);
}
void BM_MatchFrameDrawn(benchmark::State& state) {
    runMatchFrames(state, true);
}

// Every frame drawn; a text whose render count grows while its text stayed is a fault.
void BM_MatchTextRenders(benchmark::State& state) {
    auto& b = booted();
    b.newMatch();
    benchsupport::watchTextRenders(state, *b.app);
}

}  // namespace

BENCHMARK(BM_MatchRulesFrame);
BENCHMARK(BM_MatchFrameLogic)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_MatchFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_MatchTextRenders)->Iterations(kMeasuredFrames);

BENCHMARK_MAIN();
