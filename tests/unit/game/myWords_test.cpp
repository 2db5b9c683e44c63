/*
 * Checks the players' own word lists from a single typed word up to the files on disk, along with
 * the two-player names and score and the accessibility options. A word is tidied, folded to the
 * keys that type it and compared by those keys, which also identify solved words in the progress
 * file. The file tests run in a temporary folder and follow one pattern: loading writes nothing,
 * and content that could not be read in full is copied to a .damaged file before the next save
 * replaces it.
 */
#include "state/myWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "state/accessibilityOptions.h"
#include "state/twoPlayers.h"
#include "support/temp_dir.h"

using namespace hangman;
namespace fs = std::filesystem;

namespace {

// The fold of content holding á, ã, é and ç: what the game builds from its word lists.
SpecialKeys contentKeys() {
    // Letters outside these four words, such as ó, ú and ß, have no key, and the NoKey cases below
    // depend on that. Adding a word with one of them here would change their results.
    return buildSpecialKeys(std::vector<std::string>{"pássaro", "pão", "café", "maçã"});
}

TEST(MyWordRules, EachRuleWithItsFault) {
    const SpecialKeys keys = contentKeys();
    // Holds folded keys, not words as typed, which is why both "Gato" and "GÁTO" count as
    // duplicates.
    const std::vector<std::string> taken{"GATO"};
    struct Case {
        const char* raw;
        WordFault fault;
        const char* word;
    };
    // The returned word is trimmed and its inner runs of spaces become one, but its case and
    // accents stay. Spaces count towards the maximum of 20, as the 21-character row shows, while
    // "a - -" is too short because only letters count towards the minimum of two.
    const Case cases[] = {
        {"café com leite", WordFault::None, "café com leite"},
        {"  guarda-chuva  ", WordFault::None, "guarda-chuva"},
        {"pão   de  ló", WordFault::NoKey, "pão de ló"},  // ó is in no word of the content
        {"bem-te-vi", WordFault::None, "bem-te-vi"},
        {"ab", WordFault::None, "ab"},
        {"a", WordFault::TooShort, "a"},
        {"a - -", WordFault::TooShort, "a - -"},
        {"   ", WordFault::Empty, ""},
        {"abcdefghijklmnopqrst", WordFault::None, "abcdefghijklmnopqrst"},       // 20
        {"abcdefghij klmnopqrst", WordFault::TooLong, "abcdefghij klmnopqrst"},  // 21
        {"r2d2", WordFault::NotLetter, "r2d2"},
        {"o'neil", WordFault::NotLetter, "o'neil"},
        {"straße", WordFault::NoKey, "straße"},
        {"Gato", WordFault::Duplicate, "Gato"},
        {"GÁTO", WordFault::Duplicate, "GÁTO"},  // folds onto the same keys
        {"\xff\xfe", WordFault::BadText, ""},
    };
    for (const auto& c : cases) {
        const WordVerdict v = checkMyWord(c.raw, keys, taken);
        EXPECT_EQ(v.fault, c.fault) << c.raw;
        EXPECT_EQ(v.word, c.word) << c.raw;
    }
    EXPECT_EQ(checkMyWord("pássaro", keys, {}).key, "PASSARO");
    // Both characters are unusable, and the first one is reported.
    EXPECT_EQ(checkMyWord("ó!", keys, {}).character, "ó");
    EXPECT_EQ(checkMyWord("dó", keys, {}).character, "ó");
}

TEST(MyWordRules, AFullListTakesNoMore) {
    // "gato" is valid and differs from every "X", so only the size of the list can refuse it.
    std::vector<std::string> taken(kMaxMyWords, "X");
    EXPECT_EQ(checkMyWord("gato", contentKeys(), taken).fault, WordFault::Full);
}

TEST(MyWordRules, EveryFaultHasATextKey) {
    // A fault added to the enum must be added here by hand, or its text key goes unchecked.
    for (auto f : {WordFault::Empty, WordFault::TooShort, WordFault::TooLong, WordFault::NotLetter,
                   WordFault::NoKey, WordFault::BadText, WordFault::Duplicate, WordFault::Full})
        EXPECT_STRNE(faultKey(f), "");
}

TEST(WordListFile, GoodLinesKeptBadOnesReportedByLine) {
    // A hex escape takes in every hex digit that follows, so the byte order mark works here
    // because "p" is not one. A first word starting with a to f would need a split literal.
    const std::string text =
        "\xEF\xBB\xBFpão\r\n"  // 1: a byte order mark and CR LF
        "\n"                   // 2: blank, passed over silently
        "x\n"                  // 3: too short
        "PAO\n"                // 4: the same keys as line 1
        "  bem-te-vi \n"       // 5
        "r2d2\n"               // 6
        "\xC3\x28\n"           // 7: broken UTF-8
        "último";              // 8: no final newline, and ú folds to nothing here
    const ParsedWordList parsed = parseWordList(text, contentKeys());
    // words and keys run in parallel: the same index gives a word and its folded form.
    EXPECT_EQ(parsed.words, (std::vector<std::string>{"pão", "bem-te-vi"}));
    EXPECT_EQ(parsed.keys, (std::vector<std::string>{"PAO", "BEM-TE-VI"}));
    std::vector<std::pair<int, WordFault>> skipped;
    for (const auto& s : parsed.skipped) skipped.emplace_back(s.line, s.fault);
    EXPECT_EQ(skipped, (std::vector<std::pair<int, WordFault>>{{3, WordFault::TooShort},
                                                               {4, WordFault::Duplicate},
                                                               {6, WordFault::NotLetter},
                                                               {7, WordFault::BadText},
                                                               {8, WordFault::NoKey}}));
    EXPECT_EQ(parsed.skipped[3].text, "");  // garbage is not quoted
    EXPECT_EQ(formatWordList(parsed.words), "pão\nbem-te-vi\n");
}

TEST(WordListFile, AFileLongerThanAListStopsWithOneReport) {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        std::string w;
        // Writes i in base 26, lowest digit first, padded with "a" to three letters: 0 gives "aaa"
        // and 27 gives "bba". All 2000 words differ, so none is refused as a duplicate before the
        // list is full.
        for (int n = i; w.size() < 3 || n > 0; n /= 26) w += static_cast<char>('a' + n % 26);
        text += w + "\n";
    }
    const ParsedWordList parsed = parseWordList(text, contentKeys());
    EXPECT_EQ(parsed.words.size(), kMaxMyWords);
    ASSERT_EQ(parsed.skipped.size(), 1u);
    EXPECT_EQ(parsed.skipped[0].line, static_cast<int>(kMaxMyWords) + 1);
    EXPECT_EQ(parsed.skipped[0].fault, WordFault::Full);
}

TEST(WordListFile, ProgressFollowsTheWordsNotTheirPlaces) {
    MyWordsList list;
    list.words = {"bola", "gato", "sol"};
    list.keys = {"BOLA", "GATO", "SOL"};
    // Marks are matched by key, so the order in the file does not matter: SOL and GATO set places
    // 2 and 1, and the unlisted LUA is ignored. A negative count or a value that is no number
    // becomes 0.
    progressFromJson(
        list, nlohmann::json::parse(
                  R"({"solved":["SOL","GATO","LUA"],"acertos":3,"erros":-2,"textTrofeu":"x"})"));
    EXPECT_EQ(list.check, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(list.statistic.acertos, 3);
    EXPECT_EQ(list.statistic.erros, 0);
    EXPECT_EQ(list.textTrofeu, 0);
    // Only listed words keep a mark.
    EXPECT_EQ(progressToJson(list)["solved"], nlohmann::json::parse(R"(["GATO","SOL"])"));
    // JSON that is not an object clears the earlier marks instead of leaving them.
    progressFromJson(list, nlohmann::json::parse("[1,2]"));
    EXPECT_EQ(list.check, (std::vector<int>{0, 0, 0}));
}

class MyWordsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "res");
        files_ = std::make_unique<engine::Files>(
            "app", engine::FolderPaths{(root_ / "res").string(), (root_ / "docs").string(),
                                       (root_ / "tmp").string(), (root_ / "cache").string()});
    }
    void TearDown() override { files_.reset(); }
    std::string read(const std::string& name) {
        std::ifstream in(root_ / "docs" / name);
        // A missing file reads as an empty string, so comparing with non-empty text also proves
        // that the file exists.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next call reads it.
        std::ofstream(root_ / "docs" / name) << text;
    }
    // Must stay above root_, whose initialiser calls tmp_.path().
    testsupport::TempDir tmp_{"my-words-test"};
    fs::path root_ = tmp_.path();
    std::unique_ptr<engine::Files> files_;
};

TEST_F(MyWordsFiles, EachChangeRewritesTheListAndTheProgress) {
    write("my-words-ES.txt", "gato\nx\nsol\n");
    write("my-words-ES.progress.json",
          R"({"solved":["SOL"],"acertos":1,"erros":0,"textTrofeu":0})");
    MyWords words(*files_, contentKeys());
    words.load();
    // A reference, so the later checks on es see what add and remove did to the list.
    auto& es = words.list("ES");
    EXPECT_EQ(es.words, (std::vector<std::string>{"gato", "sol"}));
    EXPECT_EQ(es.check, (std::vector<int>{0, 1}));
    ASSERT_EQ(es.skipped.size(), 1u);
    EXPECT_EQ(es.skipped[0].line, 2);

    EXPECT_EQ(words.add("ES", "GATO").fault, WordFault::Duplicate);
    EXPECT_EQ(read("my-words-ES.txt"), "gato\nx\nsol\n");  // a refusal writes nothing
    EXPECT_TRUE(words.add("ES", "lua").ok());
    EXPECT_EQ(read("my-words-ES.txt"), "gato\nsol\nlua\n");
    // The line it passed over is not lost: the file as written went aside first.
    EXPECT_EQ(read("my-words-ES.txt.damaged"), "gato\nx\nsol\n");
    EXPECT_TRUE(es.skipped.empty());
    // Index 1 is "sol" in gato, sol, lua. It was the only solved word, so its mark goes with it
    // and the saved list becomes empty. Index 7 is past the end and is refused.
    EXPECT_TRUE(words.remove("ES", 1));
    EXPECT_FALSE(words.remove("ES", 7));
    EXPECT_EQ(read("my-words-ES.txt"), "gato\nlua\n");
    EXPECT_EQ(nlohmann::json::parse(read("my-words-ES.progress.json"))["solved"],
              nlohmann::json::array());
    // No sibling left behind by the atomic writes, and no file for untouched languages.
    EXPECT_FALSE(fs::exists(root_ / "docs" / "my-words-BR.txt"));
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    for (const auto& e : fs::directory_iterator(root_ / "docs"))
        EXPECT_EQ(e.path().filename().string().rfind("my-words-ES", 0), 0u) << e.path();
}

TEST_F(MyWordsFiles, ProgressIsWrittenOnlyWhenItChanged) {
    write("my-words-US.txt", "cat\n");
    MyWords words(*files_, contentKeys());
    words.load();
    words.saveProgress();
    EXPECT_FALSE(fs::exists(root_ / "docs" / "my-words-US.progress.json"));
    // The mark is set directly on the list, and saveProgress still notices the difference from
    // what was loaded.
    words.list("US").check[0] = 1;
    words.saveProgress();
    EXPECT_EQ(nlohmann::json::parse(read("my-words-US.progress.json"))["solved"],
              nlohmann::json::parse(R"(["CAT"])"));
}

TEST_F(MyWordsFiles, DamagedNamesAreKeptAsideBeforeTheNextWrite) {
    // Cut off inside a string, so it does not parse and both names fall back to empty.
    write("two-players.json", "{\"names\": [\"Ana");
    TwoPlayers t;
    t.loadNames(*files_);
    EXPECT_EQ(t.names, (std::array<std::string, 2>{"", ""}));
    EXPECT_EQ(read("two-players.json"), "{\"names\": [\"Ana");  // a start writes nothing
    t.names = {"Bia", "Caio"};
    ASSERT_TRUE(t.saveNames(*files_));
    EXPECT_EQ(read("two-players.json.damaged"), "{\"names\": [\"Ana");
    EXPECT_EQ(nlohmann::json::parse(read("two-players.json"))["names"][1], "Caio");
}

TEST_F(MyWordsFiles, AccessibilityOptionsOddValuesStayOffAndADamagedFileGoesAside) {
    AccessibilityOptions options;
    // Only a JSON boolean turns an option on; "yes" and 1 leave theirs off. The file itself
    // parses, so it is not marked to be kept aside.
    write("accessibility.json", R"({"reducedMotion": true, "keyMarks": "yes", "speak": 1})");
    options.load(*files_);
    EXPECT_TRUE(options.reducedMotion);
    EXPECT_FALSE(options.keyMarks);
    EXPECT_FALSE(options.speak);
    EXPECT_FALSE(options.keepFileAside);

    write("accessibility.json", "{\"highContrast\": tr");
    options.load(*files_);
    // The same object had this on from the first load, so a failed load must reset old values too.
    EXPECT_FALSE(options.reducedMotion);
    EXPECT_EQ(read("accessibility.json"), "{\"highContrast\": tr");  // a start writes nothing
    options.highContrast = true;
    ASSERT_TRUE(options.save(*files_));
    EXPECT_EQ(read("accessibility.json.damaged"), "{\"highContrast\": tr");
    // A second object shows that the values come from the file and not from memory.
    AccessibilityOptions again;
    again.load(*files_);
    EXPECT_TRUE(again.highContrast);
    EXPECT_FALSE(again.reducedMotion);
}

TEST(TwoPlayersScore, FoundScoresTheGuesserMissedTheChooserThenTheySwap) {
    TwoPlayers t;
    t.begin();
    t.secret = "OVO";
    // chooser is an index into score, and the guesser is the other player. With chooser 0, a found
    // word adds a point at index 1. The roles then swap, so the miss below scores for chooser 1
    // and gives 0 to 2.
    t.book(true);  // player 2 found player 1's word
    EXPECT_EQ(t.score, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(t.chooser, 1);
    EXPECT_TRUE(t.secret.empty());
    t.book(false);  // player 1 missed player 2's word
    EXPECT_EQ(t.score, (std::array<int, 2>{0, 2}));
    EXPECT_EQ(t.chooser, 0);
    t.begin();
    EXPECT_EQ(t.score, (std::array<int, 2>{0, 0}));
}

TEST(TwoPlayersScore, NamesAreTidiedAndCut) {
    EXPECT_EQ(tidyName("  Ana   Lu "), "Ana Lu");
    // "Maximiliano" has 11 letters, so the cut at 12 leaves a space at the end, which is trimmed
    // after the cut.
    EXPECT_EQ(tidyName("Maximiliano Segundo"), "Maximiliano");  // 12 characters, end trimmed
    EXPECT_EQ(tidyName("\xff"), "");
}

}  // namespace
