#include <cstdio>
#include <ctime>
#include <string>

#include "engine/app.h"
#include "engine/platform/resource_folder.h"
#include "game.h"
#include "modules/sceneHelpers.h"
#include "scenes/gameSplash.h"
#include "scenes/scenes.h"

namespace {

hangman::Platform platformOf(const std::string& name) {
    if (name == "android") return hangman::Platform::Android;
    if (name == "ios") return hangman::Platform::IOS;
    return hangman::Platform::Desktop;
}

}  // namespace

int main(int argc, char** argv) {
    engine::OptionsResult parsed = engine::parseOptions(argc, argv);
    if (parsed.version) {
        std::printf("quendo-hangman %s\n", hangman::kAppVersion);
        return 0;
    }
    if (parsed.exitStatus >= 0) {
        std::fputs(parsed.message.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }

    engine::AppConfig config;
    config.title = hangman::KEY_AppGameName;
    config.windowIcon = "data/graphic/icon/appIcon.png";
    if (parsed.options.resourcesDir.empty()) {
        config.defaultResources = engine::findResourceFolder(
            engine::executablePath(), "quendo-hangman", "quendo-hangman.source");
    }
    config.appFolder = "quendo-hangman";
    config.uiFont = hangman::kUiFont;
    config.uiBoldFont = hangman::kUiBoldFont;
    engine::App app(config, parsed.options);
    if (!app.start()) return app.exitStatus() ? app.exitStatus() : 1;

    const auto& options = app.options();
    // The generator is seeded once; without --seed the time in seconds, as players expect
    // a different word order every run.
    const auto seed = static_cast<std::uint32_t>(
        options.seed ? *options.seed : static_cast<std::uint64_t>(app.clock().wallSeconds()));
    hangman::Game game(app, platformOf(options.platform), seed);
    hangman::registerScenes(app.scenes(), game);

    std::string error;
    if (!game.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (game.brokenInstall()) {
            app.showErrorBox(error);
            return 1;
        }
        app.alerts().show("Quendo Hangman", error, {"OK"}, [&app](int) { app.quit(1); });
        return app.run() == 0 ? 1 : app.exitStatus();
    }

    if (!options.startScene.empty()) {
        hangman::runSplashStartWork(game);
        game.gotoScene(options.startScene, "fade", 0);
    } else {
        game.gotoScene("gameSplash", "slideLeft", 10);
    }
    const int status = app.run();
    // The last screen holds the Game: it goes while the Game still exists.
    app.scenes().removeScene(app.scenes().currentName());
    app.scenes().update(0);
    return status;
}
