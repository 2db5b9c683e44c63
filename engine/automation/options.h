#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Everything the command line can set; the meaning of each option is in --help.
struct AppOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::string scriptPath;
    std::string tracePath;
    std::string documentsDir;  // "" : the platform's default
    std::string tempDir;
    std::string cacheDir;      // "" : beside the documents when they are given, else the default
    std::string resourcesDir;  // "" : the program's default
    std::optional<std::uint64_t> seed;
    std::optional<std::int64_t> clockEpoch;
    std::string platform = "desktop";  // desktop | android | ios
    std::optional<bool> online;
    std::string serverUrl;
    std::string startScene;
    std::string launchNotification;  // JSON text
    std::string ads;                 // "", "loaded" or "empty"
    bool dev = false;
    std::optional<bool> fullscreen;  // --fullscreen / --window; unset: as the last run left it
    bool frameTimes = false;         // a "frameTime" trace line per frame (a debug aid of tests)
    bool accessibility = false;      // "a11y" trace lines: what a screen reader is told

    // Virtual time: --clock, or any automated run (--script or --headless).
    bool virtualClock() const { return clockEpoch.has_value() || headless || !scriptPath.empty(); }
};

struct OptionsResult {
    AppOptions options;
    // -1 to run; otherwise exit at once with this status (0 after --help, 2 on an error).
    int exitStatus = -1;
    std::string message;   // the help text or the error, each line ending in "\n"
    bool version = false;  // --version: the program prints its own version (exit status 0)
};

OptionsResult parseOptions(int argc, const char* const* argv);
std::string optionsHelp(const std::string& program);

// Creates the folders named by options; false with a message when one cannot be made.
bool createOptionFolders(const AppOptions& options, std::string& error);

}  // namespace engine
