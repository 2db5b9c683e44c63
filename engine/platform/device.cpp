/*
 * Answers questions about the device from the process's environment and system files. Platform and
 * launch payload are settled once in the constructor, while memory use and the pictures folder are
 * looked up afresh on each call.
 */
#include "engine/platform/device.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/text/json.h"

namespace engine {

namespace {

// An empty HOME counts as unset; the fallback is the working directory.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

}  // namespace

Device::Device(std::string_view platform, std::string_view launchNotification)
    : platform_(platform == "android" || platform == "ios" ? platform : "desktop"),
      launch_(parseLaunchArguments(launchNotification)) {}

std::optional<nlohmann::json> Device::parseLaunchArguments(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::optional<nlohmann::json> value = parseJson(text);
    if (!value || !value->is_object()) {
        logLine("device: launch notification is not a JSON object, ignored");
        return std::nullopt;
    }
    return value;
}

long Device::memoryKb() {
    // statm: total and resident size in pages.
    std::ifstream statm("/proc/self/statm");
    long total = 0;
    long resident = 0;
    // Zero stands for unreadable. Otherwise pages become KB: 5000 resident pages of 4096 bytes
    // give 5000 * 4 = 20000.
    if (!(statm >> total >> resident)) return 0;
    const long pageKb = ::sysconf(_SC_PAGESIZE) / 1024;
    return resident * (pageKb > 0 ? pageKb : 4);
}

std::string Device::picturesFolder() {
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
    // xdg-user-dirs keeps the answer in user-dirs.dirs as XDG_PICTURES_DIR="$HOME/...".
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirsFile =
        (config && *config ? std::string(config) : homeFolder() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirsFile);
    std::string line;
    while (std::getline(in, line)) {
        static constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
        // An empty line fails the prefix test first, so back() is not reached on an empty string.
        if (line.rfind(kKey, 0) != 0 || line.back() != '"') continue;
        // Takes what lies between the quotes: XDG_PICTURES_DIR="$HOME/Pics" has 29 characters,
        // less 18 for the key and 1 for the closing quote, which leaves the 10 of $HOME/Pics.
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = homeFolder() + value.substr(5);
        // A relative or empty value is passed over and the search goes on to later lines.
        if (!value.empty() && value.front() == '/') return value;
    }
    return homeFolder() + "/Pictures";
}

}  // namespace engine
