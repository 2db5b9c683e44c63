/*
 * Checks that parseJson() gives an empty result for text that is malformed or nested too deeply,
 * and that brackets inside strings do not count as nesting.
 */
#include "engine/text/json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps inner in depth arrays: nested(2) gives [[1]].
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseJson, RefusesDocumentsNestedPastTheLimit) {
    EXPECT_TRUE(engine::parseJson(nested(engine::kJsonMaxDepth)));
    EXPECT_FALSE(engine::parseJson(nested(engine::kJsonMaxDepth + 1)));
    // The save that crashed every start: 100,000 levels inside one field.
    const std::string deep = "{\"money\": 5, \"screenTimeEnable\": " + nested(100000) + "}";
    EXPECT_FALSE(engine::parseJson(deep));
    EXPECT_FALSE(engine::parseJson(std::string(100000, '{')));
}

TEST(ParseJson, CountsOnlyStructureNotTextInStrings) {
    const std::string brackets(500, '[');
    // The parser sees an escaped quote before the three brackets of "b"; taking it for the end of
    // the string would count them as structure.
    const auto value = engine::parseJson("{\"a\": \"" + brackets + "\", \"b\": \"\\\"[[[\"}");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["a"], brackets);
    // The object, its array and either item inside make three levels.
    EXPECT_EQ(engine::jsonNesting(R"({"x": [{"y": "]]]"}, []]})", 100), 3);
}

TEST(ParseJson, BadTextGivesNothingAndNeverThrows) {
    for (const char* text : {"", "{", "[1,]", "nul", "{\"a\" 1}", "\xff\xfe", "[1]]]]"})
        EXPECT_FALSE(engine::parseJson(text)) << text;
    EXPECT_EQ(engine::parseJson("{\"life\": 5}")->at("life"), 5);
}

}  // namespace
