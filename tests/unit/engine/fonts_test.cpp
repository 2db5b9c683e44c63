#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/sdl/sdl_resources.h"

namespace {

namespace fs = std::filesystem;

std::string renderAndLog(engine::SdlResources& res, const engine::TextStyle& style,
                         bool& drawn) {
    testing::internal::CaptureStderr();
    drawn = res.renderText("Ok", style) != nullptr;
    return testing::internal::GetCapturedStderr();
}

TEST(Fonts, UiFaceComesFromTheResourceFolder) {
    engine::SdlResources res(QUENDO_SOURCE_DIR);
    bool drawn = false;
    EXPECT_EQ(renderAndLog(res, {"", 20}, drawn), "") << "the shipped faces load quietly";
    EXPECT_TRUE(drawn);
    EXPECT_EQ(renderAndLog(res, {"", 20, engine::TextAlign::Center, 0, true}, drawn), "");
    EXPECT_TRUE(drawn);
}

TEST(Fonts, AMissingFontIsNamedInTheLog) {
    const fs::path empty = fs::temp_directory_path() / "fonts-test-empty";
    fs::create_directories(empty);
    engine::SdlResources res(empty.string(), {"data/font/Ui.ttf", "data/font/UiBold.ttf"});
    bool drawn = false;
    // The UI face falls back to the system's copy, and says which file it missed.
    const std::string ui = renderAndLog(res, {"", 20}, drawn);
    EXPECT_NE(ui.find("missing font " + (empty / "data/font/Ui.ttf").string()), std::string::npos)
        << ui;
    EXPECT_EQ(drawn, !engine::systemFontPath().empty());
    // A font file of the game's own has no stand-in: named, with the real reason.
    const std::string own = renderAndLog(res, {"data/font/Game.ttf", 20}, drawn);
    EXPECT_FALSE(drawn);
    EXPECT_NE(own.find("missing font " + (empty / "data/font/Game.ttf").string() +
                       " (no such file)"),
              std::string::npos)
        << own;
    // Asked again, nothing more is said.
    EXPECT_EQ(renderAndLog(res, {"data/font/Game.ttf", 20}, drawn), "");
    fs::remove_all(empty);
}

}  // namespace
