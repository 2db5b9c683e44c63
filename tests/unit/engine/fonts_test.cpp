/*
 * Checks which font files texts are drawn with, what is logged when one is missing, and how texts
 * follow the screen's density. The first two tests render a short word and read what went to
 * stderr. The last compares the size of one text before and after the density changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/display/text.h"
#include "engine/sdl/sdl_resources.h"

namespace {

namespace fs = std::filesystem;

// Captures stderr only around the rendering. drawn tells whether a picture came back, so a test
// can check the log and the result separately.
std::string renderAndLog(engine::SdlResources& res, const engine::TextStyle& style, bool& drawn) {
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
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "under node the log bypasses the captured stderr descriptor";
#endif
    const fs::path empty = fs::temp_directory_path() / "fonts-test-empty";
    fs::create_directories(empty);
    engine::SdlResources res(empty.string(), {"data/font/Ui.ttf", "data/font/UiBold.ttf"});
    bool drawn = false;
    // The UI face falls back to the system's copy, and says which file it missed.
    const std::string ui = renderAndLog(res, {"", 20}, drawn);
    EXPECT_NE(ui.find("missing font " + (empty / "data/font/Ui.ttf").string()), std::string::npos)
        << ui;
    // Whether the fallback can draw depends on the machine: without a system font nothing is
    // drawn, and the test accepts that.
    EXPECT_EQ(drawn, !engine::systemFontPath().empty());
    // A font file of the game's own has no stand-in: named, with the real reason.
    const std::string own = renderAndLog(res, {"data/font/Game.ttf", 20}, drawn);
    EXPECT_FALSE(drawn);
    EXPECT_NE(
        own.find("missing font " + (empty / "data/font/Game.ttf").string() + " (no such file)"),
        std::string::npos)
        << own;
    // Asked again, nothing more is said.
    EXPECT_EQ(renderAndLog(res, {"data/font/Game.ttf", 20}, drawn), "");
    fs::remove_all(empty);
}

TEST(Fonts, TextsRenderAtTheScreensDensityAndKeepTheirSize) {
    engine::SdlResources res(QUENDO_SOURCE_DIR);
    engine::Text text(res, "Sharp on a HiDPI screen", {"", 24});
    // Asking for the size renders the text, which is why the count is already 1.
    const engine::Size plain = text.size();
    ASSERT_GT(plain.width, 0);
    EXPECT_EQ(text.renderCount(), 1);
    res.setTextDensity(2);
    const engine::Size dense = text.size();
    EXPECT_EQ(text.renderCount(), 2) << "a new density renders the text again";
    // Twice the pixels, the same place on the logical screen (within hinting: 2 %).
    EXPECT_NEAR(dense.width, plain.width, 0.02 * plain.width);
    // Two percent of so small a height is less than one unit, hence the extra 1 for rounding.
    EXPECT_NEAR(dense.height, plain.height, 0.02 * plain.height + 1);
    // Nothing changed since the last call, so the count must stay at 2.
    text.size();
    EXPECT_EQ(text.renderCount(), 2);
    auto picture = res.renderText("Sharp on a HiDPI screen", {"", 24});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->density(), 2);
    // The picture's width is in its own pixels, twice the logical width, so the tolerance doubles
    // to 4 % as well.
    EXPECT_NEAR(picture->width(), 2 * plain.width, 0.04 * plain.width);
}

}  // namespace
