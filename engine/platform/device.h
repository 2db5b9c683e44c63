#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the game may ask about the device it runs on.
class Device {
public:
    // platform: "desktop", "android" or "ios" (anything else reads as "desktop").
    // launchNotification: the text of --launch-notification, empty when not launched so;
    // text that is not a JSON object is ignored with a log line.
    Device(std::string_view platform, std::string_view launchNotification = {});

    const std::string& platform() const { return platform_; }
    bool isAndroid() const { return platform_ == "android"; }
    bool isIos() const { return platform_ == "ios"; }
    bool isPhone() const { return isAndroid() || isIos(); }

    // The game names its version; the engine has none.
    void setAppVersion(std::string version) { appVersion_ = std::move(version); }
    const std::string& appVersion() const { return appVersion_; }

    // The payload of the notification that launched the app, if any.
    const std::optional<nlohmann::json>& launchArguments() const { return launch_; }

    // Resident memory of this process in KB; 0 when it cannot be read.
    static long memoryKb();
    // The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures).
    static std::string picturesFolder();

    static std::optional<nlohmann::json> parseLaunchArguments(std::string_view text);

private:
    std::string platform_;
    std::string appVersion_;
    std::optional<nlohmann::json> launch_;
};

}  // namespace engine
