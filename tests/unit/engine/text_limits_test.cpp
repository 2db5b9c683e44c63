#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/sdl_resources.h"

namespace {

// A server once sent a 60 KB app name: wrapped at 540 px in a 70 px bold face it made one
// picture of 540 x 170,000 pixels and froze the game for seconds.
TEST(TextPictureLimit, NoTextMakesAPicturePastTheLimit) {
    engine::SdlResources resources(QUENDO_SOURCE_DIR);
    std::string name;
    while (name.size() < 60 * 1024) name += "Word Snake ";
    struct Case {
        const char* what;
        engine::TextStyle style;
    };
    const Case cases[] = {
        {"wrapped title", {"", 70, engine::TextAlign::Center, 540, true}},
        {"one line", {"", 40, engine::TextAlign::Left, 0, false}},
        {"font file",
         {"data/font/YanoneKaffeesatz-Bold.ttf", 64, engine::TextAlign::Center, 450, false}},
    };
    for (const auto& c : cases) {
        const auto picture = resources.renderText(name, c.style);
        if (!picture) continue;  // no such font on this machine: nothing to measure
        EXPECT_LE(picture->width(), engine::SdlResources::kMaxTextSide) << c.what;
        EXPECT_LE(picture->height(), engine::SdlResources::kMaxTextSide) << c.what;
        EXPECT_GT(picture->height(), 0) << c.what;
    }
    // Ordinary texts are untouched by the limit.
    const auto plain = resources.renderText("Word Snake", cases[0].style);
    ASSERT_TRUE(plain || !resources.renderText("x", cases[0].style));
    if (plain) {
        EXPECT_LE(plain->width(), 540);
        EXPECT_LT(plain->height(), 200) << "one line";
    }
}

}  // namespace
