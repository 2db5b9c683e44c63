/*
 * Checks how accented letters are reduced to the plain capital on a key. A table is first built
 * from word lists, collecting the accents found there in both cases, and characters or whole words
 * are then folded through it; it can also be written to JSON and read back.
 */
#include <gtest/gtest.h>

#include "rules/letterTable.h"

using namespace hangman;

namespace {
// The table is built from the given words alone, so a case cannot pass thanks to an accent from
// another one.
std::string folded(const std::vector<std::string>& words, const std::string& ch) {
    return foldCharacter(ch, buildSpecialKeys(words));
}
}  // namespace

TEST(SpecialKeys, EveryAccentFoldsToItsOwnLetter) {
    // Each accented letter folds to its base whatever else the lists hold.
    struct Case {
        const char* word;
        const char* ch;
        const char* key;
    };
    // Several words hold the accent in one case and look it up in the other: "água" must also fold
    // "Á", and "ÉTÉ" also "é".
    const Case cases[] = {
        {"água", "á", "A"},   {"água", "Á", "A"},    {"ìsola", "ì", "I"},    {"ìsola", "Ì", "I"},
        {"île", "î", "I"},    {"château", "â", "A"}, {"Perù", "ù", "U"},     {"falò", "ò", "O"},
        {"ÉTÉ", "é", "E"},    {"été", "É", "E"},     {"maçã", "ç", "C"},     {"niño", "ñ", "N"},
        {"søster", "ø", "O"}, {"über", "ü", "U"},    {"pingüino", "Ü", "U"},
    };
    for (const auto& c : cases) EXPECT_EQ(folded({c.word}, c.ch), c.key) << c.word << " " << c.ch;
}

TEST(SpecialKeys, PlainAndOtherCharacters) {
    const SpecialKeys keys = buildSpecialKeys(std::vector<std::string>{"café"});
    EXPECT_EQ(foldCharacter("a", keys), "A");
    EXPECT_EQ(foldCharacter("Z", keys), "Z");
    EXPECT_EQ(foldCharacter(" ", keys), " ");
    EXPECT_EQ(foldCharacter("-", keys), "-");
    // A letter no word list holds stays as it is: nothing collected it.
    EXPECT_EQ(foldCharacter("ñ", keys), "ñ");
    EXPECT_EQ(
        foldWord("Café-au lait", keys),
        (std::vector<std::string>{"C", "A", "F", "E", "-", "A", "U", " ", "L", "A", "I", "T"}));
}

TEST(SpecialKeys, TableShapeAndRoundTrip) {
    // The groups come out in alphabetical order, so index 0 is "a" and 3 is "u". ÑANDÚ supplies a
    // capital Ú only, yet the lower list gets "ú" as well. The division sign, "x" and "9" create
    // no group.
    const SpecialKeys keys =
        buildSpecialKeys(std::vector<std::string>{"ÑANDÚ", "ação", "Ça va", "÷x9"});
    const auto j = keys.toJson();
    EXPECT_EQ(j["char"], (nlohmann::json{"a", "c", "n", "u"}));
    EXPECT_EQ(j["lower"][0], (nlohmann::json{"ã"}));
    EXPECT_EQ(j["upper"][0], (nlohmann::json{"Ã"}));
    EXPECT_EQ(j["lower"][3], (nlohmann::json{"ú"}));
    EXPECT_EQ(j["upper"][3], (nlohmann::json{"Ú"}));
    const SpecialKeys back = SpecialKeys::fromJson(j);
    EXPECT_EQ(back.toJson(), j);
    // Garbage never breaks the reader.
    EXPECT_TRUE(SpecialKeys::fromJson(nlohmann::json("x")).groups.empty());
    EXPECT_TRUE(SpecialKeys::fromJson(nlohmann::json{{"lower", 3}}).groups.empty());
}
