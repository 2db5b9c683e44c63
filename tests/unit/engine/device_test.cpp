/*
 * Checks how a Device interprets the platform name it is given, which launch arguments it accepts,
 * and what it reports about the machine. The tests share no objects, but the last one sets and
 * then clears an environment variable of the whole process.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::Device;

namespace {

TEST(Device, PlatformIsOneOfThree) {
    struct Case {
        const char* given;
        const char* platform;
        bool phone;
    };
    // Names match exactly: "iOS" differs from "ios" only in case and falls back to desktop, as the
    // unknown "windows" does.
    const Case cases[] = {{"desktop", "desktop", false}, {"android", "android", true},
                          {"ios", "ios", true},          {"", "desktop", false},
                          {"iOS", "desktop", false},     {"windows", "desktop", false}};
    for (const auto& c : cases) {
        const Device device(c.given);
        EXPECT_EQ(device.platform(), c.platform) << c.given;
        EXPECT_EQ(device.isPhone(), c.phone) << c.given;
    }
}

TEST(Device, LaunchArgumentsMustBeAJsonObject) {
    EXPECT_FALSE(Device("desktop").launchArguments());
    const Device launched("android", R"({"action":"getCoins","value":500})");
    ASSERT_TRUE(launched.launchArguments());
    EXPECT_EQ(launched.launchArguments()->at("action"), "getCoins");
    EXPECT_EQ(launched.launchArguments()->at("value"), 500);
    // Valid JSON is not enough: an array, a string and a number all parse, yet only an object has
    // keys to look up.
    for (const char* bad : {"{broken", "[1,2]", "\"text\"", "42"}) {
        EXPECT_FALSE(Device::parseLaunchArguments(bad)) << bad;
    }
}

TEST(Device, ReportsMemoryAndFolders) {
    EXPECT_GT(Device::memoryKb(), 0);
    ::setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
    EXPECT_EQ(Device::picturesFolder(), "/srv/pictures");
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_FALSE(Device::picturesFolder().empty());

    Device device("desktop");
    device.setAppVersion("3.8");
    EXPECT_EQ(device.appVersion(), "3.8");
}

}  // namespace
