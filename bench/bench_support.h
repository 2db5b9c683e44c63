// Pieces the game benchmarks share: a Game started headless on the real content, and a watch
// for texts rendered again although they did not change.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "game.h"
#include "scenes/scenes.h"
#include "startup.h"
#include "ui/splashStartWork.h"

namespace benchsupport {

// The game as a player's start leaves it, with its screens registered, in a scratch folder.
struct BootedGame {
    std::unique_ptr<engine::App> app;
    std::unique_ptr<hangman::Game> game;

    explicit BootedGame(const std::string& name, const std::string& resources = QUENDO_SOURCE_DIR) {
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("quendo-bench-" + name)).string();
        std::filesystem::remove_all(dir);
        engine::AppOptions options;
        options.headless = true;
        options.clockEpoch = 1'772'452'800;
        options.documentsDir = dir + "/doc";
        options.tempDir = dir + "/tmp";
        options.resourcesDir = resources;
        engine::AppConfig config;
        config.defaultResources = QUENDO_SOURCE_DIR;
        app = std::make_unique<engine::App>(config, options);
        app->start();
        game = std::make_unique<hangman::Game>(*app, hangman::Platform::Desktop, 1);
        hangman::registerScenes(app->scenes(), *game);
        std::string error;
        hangman::Startup(*game).run(error);
        hangman::runSplashStartWork(*game);
    }

    // The screen on show holds the Game: it goes first.
    ~BootedGame() {
        app->scenes().removeScene(app->scenes().currentName());
        app->scenes().update(0);
    }
};

// Leaves the category screen and builds it again each iteration, drawing nothing: the fade
// is 0 ms, so the time is the previous screen's destroy plus this one's create.
inline void rebuildCategoryScreen(benchmark::State& state, BootedGame& b) {
    b.app->setDrawEnabled(false);
    for (auto _ : state) {
        b.game->gotoScene("gameCategory", "fade", 0);
        b.app->runFrame();
    }
    b.app->setDrawEnabled(true);
    state.counters["categories"] = static_cast<double>(b.game->categories().index().size());
}

inline void collectTexts(const engine::Group& group, std::vector<const engine::Text*>& out) {
    for (int i = 0; i < group.numChildren(); ++i) {
        const auto& child = group.child(i);
        if (const auto* t = dynamic_cast<const engine::Text*>(&child)) out.push_back(t);
        if (child.isGroup()) collectTexts(static_cast<const engine::Group&>(child), out);
    }
}

// Runs the benchmark's frames on the current screen and fails it when a text's picture was
// rendered again while its text stayed the same.
inline void watchTextRenders(benchmark::State& state, engine::App& app) {
    std::vector<const engine::Text*> texts;
    if (auto* scene = app.scenes().current()) collectTexts(scene->view(), texts);
    std::vector<std::string> seen(texts.size());
    std::vector<int> counts(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        seen[i] = texts[i]->text();
        counts[i] = texts[i]->renderCount();
    }
    int needless = 0, renders = 0;
    for (auto _ : state) {
        app.runFrame();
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

}  // namespace benchsupport
