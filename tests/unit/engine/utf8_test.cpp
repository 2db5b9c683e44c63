/*
 * Pins down text functions that count characters, not bytes, on well-formed and broken UTF-8.
 * Tables and single calls cover length, case, substrings, splitting, code points and shortening.
 * Broken input shares one rule throughout: each bad byte counts as one character, so positions
 * stay consistent between the functions.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

namespace utf8 = engine::utf8;

namespace {

TEST(Utf8, CountsAndCasesCharactersNotBytes) {
    struct Case {
        std::string text;
        std::size_t length;
        std::string upper;
        std::string lower;
    };
    const Case cases[] = {
        {"", 0, "", ""},
        {"casa", 4, "CASA", "casa"},
        {"ação", 4, "AÇÃO", "ação"},
        {"ÉCOLE", 5, "ÉCOLE", "école"},
        {"niño", 4, "NIÑO", "niño"},
        {"città", 5, "CITTÀ", "città"},
        {"ÿ", 1, "Ÿ", "ÿ"},  // the capital lies outside Latin-1
        {"日本", 2, "日本", "日本"},
        {"a😀b", 3, "A😀B", "a😀b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
        EXPECT_EQ(utf8::upper(c.text), c.upper) << c.text;
        EXPECT_EQ(utf8::lower(c.text), c.lower) << c.text;
    }
}

TEST(Utf8, SubstringsAndSplitsByCharacter) {
    EXPECT_EQ(utf8::substr("coração", 2, 3), "raç");
    // Without a count the substring runs to the end; a count past the end, as in the next line, is
    // cut to what is there.
    EXPECT_EQ(utf8::substr("coração", 5), "ão");
    EXPECT_EQ(utf8::substr("coração", 6, 10), "o");
    EXPECT_EQ(utf8::substr("coração", 7, 1), "");
    EXPECT_EQ(utf8::substr("coração", 0, 0), "");
    EXPECT_EQ(utf8::split("pão!"), (std::vector<std::string>{"p", "ã", "o", "!"}));
}

TEST(Utf8, CodePointsRoundTrip) {
    EXPECT_EQ(utf8::codePoint("é"), 0xE9u);
    EXPECT_EQ(utf8::codePoint("aç", 1), 0xE7u);
    // An index past the last character gives 0 and not the replacement character, so the end can
    // be told from a bad byte.
    EXPECT_EQ(utf8::codePoint("a", 1), 0u);
    EXPECT_EQ(utf8::codePoint("€"), 0x20ACu);
    for (const char32_t cp : {U'A', U'ñ', U'€', U'😀'}) {
        EXPECT_EQ(utf8::codePoint(utf8::encode(cp)), cp);
    }
    // EF BF BD is U+FFFD in UTF-8: a value that has no encoding still yields one valid character.
    EXPECT_EQ(utf8::encode(0xD800), "\xEF\xBF\xBD");    // a lone surrogate
    EXPECT_EQ(utf8::encode(0x110000), "\xEF\xBF\xBD");  // past Unicode
}

TEST(Utf8, InvalidBytesCountOnceAndNeverBreakTheWalk) {
    // A cut sequence, a stray byte and a cut tail: every bad byte is one character.
    const std::string bad =
        "a\xC3"
        "b\xFF\xE2\x82";
    EXPECT_FALSE(utf8::isValid(bad));
    EXPECT_TRUE(utf8::isValid("ação"));
    // The six are a, C3, b, FF, E2 and 82. C3 lacks its second byte, and E2 82 lacks its third, so
    // those two count separately.
    EXPECT_EQ(utf8::length(bad), 6u);
    EXPECT_EQ(utf8::codePoint(bad, 1), utf8::kReplacement);
    EXPECT_EQ(utf8::codePoint(bad, 2), U'b');
    EXPECT_EQ(utf8::upper(bad),
              "A\xEF\xBF\xBD"
              "B\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // Split keeps the bytes as they were, so joining gives the input back.
    std::string joined;
    for (const auto& piece : utf8::split(bad)) joined += piece;
    // Unlike upper, which writes U+FFFD for each bad byte, split must hand back the original
    // bytes.
    EXPECT_EQ(joined, bad);
    EXPECT_EQ(utf8::substr(bad, 2, 1), "b");
}

TEST(Utf8, EllipsizeCutsBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // The limit includes the ellipsis: seven letters with a limit of 6 keep five and add the mark,
    // while exactly six stay whole. A limit of 0 leaves no room even for the mark.
    const Case cases[] = {
        {"Word Snake", 64, "Word Snake"},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcde\u2026"},
        {"ação ação", 4, "açã\u2026"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, "\xF0\x9F\x98\x80\u2026"},
        {"a\xFF\xFE\xFDz", 3, "a\xFF\u2026"},
        {"anything", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::ellipsize(c.text, c.max), c.expected) << c.text;
    const std::string huge(60 * 1024, 'W');
    EXPECT_EQ(utf8::length(utf8::ellipsize(huge, 64)), 64u);
}

}  // namespace
