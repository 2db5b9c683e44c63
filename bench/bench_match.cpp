// The match screen on the real content, headless: the rules alone, a whole frame without
// drawing, a whole frame drawn by the software renderer, and a watch for texts that are
// rendered again although they did not change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "game.h"
#include "modules/matchRules.h"
#include "scenes/gameSplash.h"
#include "scenes/scenes.h"

namespace {

constexpr int kWarmFrames = 60;
// Fewer frames than the 60 s countdown, so the match is still running when measured.
constexpr int kMeasuredFrames = 2400;

struct Booted {
    std::unique_ptr<engine::App> app;
    std::unique_ptr<hangman::Game> game;

    Booted() {
        const std::string dir =
            (std::filesystem::temp_directory_path() / "quendo-bench-match").string();
        std::filesystem::remove_all(dir);
        engine::AppOptions options;
        options.headless = true;
        options.clockEpoch = 1'772'452'800;
        options.documentsDir = dir + "/doc";
        options.tempDir = dir + "/tmp";
        options.resourcesDir = QUENDO_SOURCE_DIR;
        engine::AppConfig config;
        config.defaultResources = QUENDO_SOURCE_DIR;
        app = std::make_unique<engine::App>(config, options);
        app->start();
        game = std::make_unique<hangman::Game>(*app, hangman::Platform::Desktop, 1);
        hangman::registerScenes(app->scenes(), *game);
        std::string error;
        game->start(error);
        hangman::runSplashStartWork(*game);
    }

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

void collectTexts(const engine::Group& group, std::vector<const engine::Text*>& out) {
    for (int i = 0; i < group.numChildren(); ++i) {
        const auto& child = group.child(i);
        if (const auto* t = dynamic_cast<const engine::Text*>(&child)) out.push_back(t);
        if (child.isGroup()) collectTexts(static_cast<const engine::Group&>(child), out);
    }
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

void BM_MatchFrameLogic(benchmark::State& state) { runMatchFrames(state, false); }
void BM_MatchFrameDrawn(benchmark::State& state) { runMatchFrames(state, true); }

// Every frame drawn; a text whose render count grows while its text stayed is a fault.
void BM_MatchTextRenders(benchmark::State& state) {
    auto& b = booted();
    b.newMatch();
    std::vector<const engine::Text*> texts;
    if (auto* scene = b.app->scenes().current()) collectTexts(scene->view(), texts);
    std::vector<std::string> seen(texts.size());
    std::vector<int> counts(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        seen[i] = texts[i]->text();
        counts[i] = texts[i]->renderCount();
    }
    int needless = 0, renders = 0;
    for (auto _ : state) {
        b.app->runFrame();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int n = texts[i]->renderCount();
            if (n != counts[i]) {
                ++renders;
                if (texts[i]->text() == seen[i]) ++needless;
            }
            counts[i] = n;
            seen[i] = texts[i]->text();
        }
    }
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["renders"] = renders;
    state.counters["needlessRenders"] = needless;
    if (needless) state.SkipWithError("a text was rendered again without a change");
}

}  // namespace

BENCHMARK(BM_MatchRulesFrame);
BENCHMARK(BM_MatchFrameLogic)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_MatchFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_MatchTextRenders)->Iterations(kMeasuredFrames);

BENCHMARK_MAIN();
