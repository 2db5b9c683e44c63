// The category screen on the real content (22 categories in BR), headless: building it, a
// whole frame without drawing, a whole frame drawn by the software renderer, and a watch for
// texts rendered again although they did not change (the lives countdown runs meanwhile).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "game.h"
#include "scenes/gameSplash.h"
#include "scenes/scenes.h"

namespace {

constexpr int kWarmFrames = 30;
constexpr int kMeasuredFrames = 3000;  // 50 s: the countdown changes 50 times

struct Booted {
    std::unique_ptr<engine::App> app;
    std::unique_ptr<hangman::Game> game;

    Booted() {
        const std::string dir =
            (std::filesystem::temp_directory_path() / "quendo-bench-category").string();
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
        game->data().language = "BR";
    }

    // The screen on page 3, past the fade; with no lives the countdown is on show.
    void open(bool noLives) {
        auto& d = game->data();
        d.selectX = -2 * 640;
        d.life = noLives ? 0 : 5;
        d.timerRecover = game->nowSeconds();
        game->gotoScene("gameCategory", "fade", 0);
        for (int i = 0; i < kWarmFrames; ++i) app->runFrame();
    }

    ~Booted() {
        // The screen is left while the Game still exists.
        app->scenes().removeScene(app->scenes().currentName());
        app->runFrame();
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

// Leaving the screen and building it again; the fade is 0 ms and nothing is drawn, so the
// time is the previous screen's destroy plus this one's create.
void BM_CategoryBuild(benchmark::State& state) {
    auto& b = booted();
    b.open(false);
    b.app->setDrawEnabled(false);
    for (auto _ : state) {
        b.game->gotoScene("gameCategory", "fade", 0);
        b.app->runFrame();
    }
    b.app->setDrawEnabled(true);
    state.counters["categories"] = static_cast<double>(b.game->categories().size());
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

BENCHMARK(BM_CategoryBuild)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CategoryFrameLogic)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_CategoryFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_CategoryTextRenders)->Iterations(kMeasuredFrames);

BENCHMARK_MAIN();
