/*
 * Picks the folder desktop captures go to and builds a file name in it that is not yet taken. The
 * folder comes from the environment, then from the user's XDG settings file, then from a fixed
 * default under the home folder. The name carries the local time to the second and is checked
 * against the disk. Nothing reserves it: two calls in the same second return the same name unless
 * the first file has been created in between.
 */
#include "engine/automation/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/time/clock.h"

namespace engine {

namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" in ~/.config/user-dirs.dirs
std::string fromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file =
        (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        // A match at position 0 only, so commented lines and other keys are passed over.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // "$HOME" is five characters: with home "/home/u", "$HOME/Pictures" becomes
        // "/home/u/Pictures".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return {};
}

}  // namespace

std::string picturesFolder() {
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv && *homeEnv ? homeEnv : ".";
    std::string folder;
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) folder = env;
    if (folder.empty()) folder = fromUserDirs(home);
    if (folder.empty()) folder = home + "/Pictures";
    std::error_code ec;
    // The error_code form does not throw on failure; the path is returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::string captureFileName(const std::string& folder, const std::string& prefix,
                            std::int64_t unixSeconds) {
    const CalendarTime t = Clock::local(unixSeconds);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    const std::string base = folder + "/" + prefix + "-" + stamp;
    std::string name = base + ".png";
    for (int n = 2; std::filesystem::exists(name); ++n)
        name = base + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace engine
