#pragma once

#include <string>
#include <vector>

#include "state/content.h"

namespace engine {
class App;
}

namespace hangman {

class Game;

// What runs once at launch, in order: the content is read and checked, a save of an older
// folder adopted, the save read and merged, the player's own files read, the version
// compared, then (writing allowed) the services made and the record written once. Nothing
// is written before every check has passed.
class Startup {
public:
    explicit Startup(Game& game);

    // False when start-up must stop (a save from a newer version, a broken install, a save
    // that cannot be read): `error` then holds the message.
    bool run(std::string& error);
    // Start-up stopped because files of the game are missing or damaged (nothing written).
    bool brokenInstall() const { return brokenInstall_; }
    // The screen --start-scene names, after the splash's work, or else the splash.
    void showFirstScene();

private:
    // Reads the content; returns every file that is missing or damaged ("path: why").
    std::vector<std::string> loadContentChecked();
    void adoptEngineAppSave();
    // False, with the message in `error`, when a save exists that must not be touched.
    bool loadSaveState(std::string& error);
    Content loadContentSummarised();
    // Every list read (the letters with them), and the summary of them made ready to write.
    Content loadContentFromLists(const std::string& stamp);
    void makeServices();
    void installCaptureKeys();

    Game& game_;
    engine::App& app_;
    bool brokenInstall_ = false;
    std::string pendingSummary_;       // ContentSummary.json to write once start-up may write
    bool contentFromSummary_ = false;  // the word counts came from the cache
};

}  // namespace hangman
