#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/platform/messages.h"
#include "engine/platform/resource_folder.h"
#include "game.h"
#include "scenes/scenes.h"
#include "startup.h"
#include "ui/shadowText.h"

namespace {

hangman::Platform platformOf(const std::string& name) {
    if (name == "android") return hangman::Platform::Android;
    if (name == "ios") return hangman::Platform::IOS;
    return hangman::Platform::Desktop;
}

// An alert has room for a few lines: the first faults and the advice, the rest is on stderr.
std::string alertText(const std::string& error) {
    constexpr std::size_t kFaults = 3;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= error.size()) {
        const std::size_t end = std::min(error.find('\n', start), error.size());
        lines.push_back(error.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() <= kFaults + 2) return error;
    std::string text = lines.front();
    // The console's indent only breaks the alert's wrapping.
    for (std::size_t i = 1; i <= kFaults; ++i)
        text += "\n" + lines[i].substr(std::min(lines[i].find_first_not_of(' '), lines[i].size()));
    text += "\n... and more on the console";
    return text + "\n" + lines.back();
}

}  // namespace

int main(int argc, char** argv) {
    // --help and the reasons a start fails speak the player's language.
    engine::initMessages("quendo-hangman", engine::executablePath());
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

    hangman::Startup startup(game);
    std::string error;
    if (!startup.run(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // Headless, the line above is all; in a window the player sees it too.
        if (startup.brokenInstall() && (options.headless || app.showErrorBox(error))) return 1;
        app.alerts().show("Quendo Hangman", alertText(error), {"OK"}, [&app](int) { app.quit(1); });
        return app.run() == 0 ? 1 : app.exitStatus();
    }

    startup.showFirstScene();
    const int status = app.run();
    // The last screen holds the Game: it goes while the Game still exists.
    app.scenes().removeScene(app.scenes().currentName());
    app.scenes().update(0);
    return status;
}
