/*
 * Checks the game's save record: its defaults, its two ways of reading a stored document, and the
 * text it writes. Defaults are built from the content; CheckSaveStateIntegrity then merges a
 * stored document at start, restoring selected fields and fitting lists to the content, while
 * assignFromJson reloads a document into an existing record. Wrong types, extreme numbers and
 * lists of the wrong length must leave a usable record in both. The last tests cover a cached
 * summary of the word lists, which is refused unless it agrees with the content and stamp, and
 * texts that are kept out of the save.
 */
#include "state/gameData.h"

#include <gtest/gtest.h>

#include <functional>

using hangman::CheckSaveStateIntegrity;
using hangman::Content;
using hangman::GameData;
using nlohmann::json;

namespace {

// Two categories of 3 and 2 words in every language.
Content smallContent(std::vector<int> counts = {3, 2}) {
    Content c;
    for (const auto& code : hangman::languageCodes()) {
        hangman::LanguageContent lang;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            lang.categories.push_back(
                {"Cat" + std::to_string(i + 1), "cat" + std::to_string(i + 1)});
            lang.wordCounts.push_back(counts[i]);
        }
        c.languages[code] = lang;
        // The code is part of the text, so "Play BR" and "Play US" show which language table was
        // read.
        c.translations[code] = {{"gameTitle", {{"jogar", "Play " + code}}}};
    }
    return c;
}

// Follows the start-up order: the merge works on a record that already holds defaults, so a field
// it does not accept simply keeps its default. The same content must go to both calls, since it
// sets the lengths of the lists.
GameData merged(const json& stored, const Content& content = smallContent()) {
    GameData d = hangman::makeDefaultGameData(content);
    CheckSaveStateIntegrity(d, stored, content);
    return d;
}

}  // namespace

TEST(GameDataDefaults, FollowTheContent) {
    const GameData d = hangman::makeDefaultGameData(smallContent());
    const auto& br = d.linguagem.at("BR");
    // The first category starts open and the next one locked.
    EXPECT_EQ(br.block, (std::vector<bool>{false, true}));
    EXPECT_EQ(br.maxWords, (std::vector<int>{3, 2}));
    EXPECT_EQ(br.check, (std::vector<std::vector<int>>{{0, 0, 0}, {0, 0}}));
    EXPECT_EQ(br.level.destino, 5);
    // music holds a JSON value and not a plain number, since a save may contain 200 or false;
    // switchOn reads either form.
    EXPECT_EQ(d.music, json(200));
    EXPECT_EQ(d.customPerson, "211111");
    EXPECT_EQ(d.person.folder.size(), 7u);
    EXPECT_EQ(d.text("gameTitle", "jogar"), "Play BR");
}

// The changed fields include sequenceWin and zarnBanner.scene, which the merge would reset. The
// reload has to bring them back, so this also shows how the two readers differ.
TEST(GameDataJson, ReadsBackWhatItWrote) {
    GameData d = merged(json::object());
    d.money = 345;
    d.music = false;
    d.screenTimeEnable = json("yes");
    d.linguagem["ES"].check[0][1] = 1;
    d.linguagem["ES"].statistic[1] = {4, 2};
    d.zarnBanner.scene = "gamePlay";
    d.sequenceWin = 3;
    const json written = hangman::toJson(d);

    // Starts from a fresh record, so each changed value can only have come from the written
    // document.
    GameData back = merged(json::object());
    hangman::assignFromJson(back, written);
    EXPECT_EQ(hangman::toJson(back), written);
}

// Some fields last only for a session: sequenceWin, maxLife, hasNotification and the banner's
// scene are in the document but come out as defaults. Within zarnBanner the count is restored
// although the scene is not, so the choice is made per member.
TEST(GameDataMerge, RestoresOnlyRestoredFields) {
    const json stored = {{"money", 999},
                         {"sequenceWin", 7},
                         {"maxLife", 9},
                         {"hasNotification", true},
                         {"music", false},
                         {"sound", 200},
                         {"language", "FR"},
                         {"zarnBanner", {{"count", 3}, {"scene", "x"}}},
                         {"cohortWeek", "1010101"},
                         {"screenTimeEnable", true}};
    const GameData d = merged(stored);
    EXPECT_EQ(d.money, 999);
    EXPECT_EQ(d.sequenceWin, 0);
    EXPECT_EQ(d.maxLife, 5);
    EXPECT_FALSE(d.hasNotification);
    EXPECT_EQ(d.music, json(false));
    EXPECT_TRUE(hangman::switchOn(d.sound));
    EXPECT_FALSE(hangman::switchOn(d.music));
    EXPECT_EQ(d.language, "FR");
    EXPECT_EQ(d.zarnBanner.count, 3);
    EXPECT_EQ(d.zarnBanner.scene, "");
    EXPECT_EQ(d.cohortWeek, "1010101");
    EXPECT_EQ(d.screenTimeEnable, json(true));
}

// BR has lists of 3 and 2 words, while the stored marks have 2 and 4 entries. The first list is
// filled with a 0, and the second loses its last two marks.
TEST(GameDataMerge, MarksAreFilledAndDropped) {
    const json stored = {{"linguagem",
                          {{"BR",
                            {{"check", {{1, 0}, {0, 1, 1, 1}}},
                             {"block", {false, false}},
                             {"textTrofeu", {0, 4}},
                             {"statistic", {{{"acertos", 2}}, {{"erros", 3}}}},
                             {"level", {{"id", 2}, {"destino", 8}}}}}}}};
    const GameData d = merged(stored);
    const auto& br = d.linguagem.at("BR");
    // Appended word starts unsolved; marks past a shortened list disappear.
    EXPECT_EQ(br.check, (std::vector<std::vector<int>>{{1, 0, 0}, {0, 1}}));
    EXPECT_EQ(br.block, (std::vector<bool>{false, false}));
    EXPECT_EQ(br.textTrofeu, (std::vector<int>{0, 4}));
    // Each stored statistic holds one of its two members, and level lacks count; what is present
    // is still taken.
    EXPECT_EQ(br.statistic[0].acertos, 2);
    EXPECT_EQ(br.statistic[1].erros, 3);
    EXPECT_EQ(br.level.id, 2);
    EXPECT_EQ(br.level.count, 0);
    EXPECT_EQ(br.level.destino, 8);
    // A language the file does not hold keeps its defaults.
    EXPECT_EQ(d.linguagem.at("US").check[0], (std::vector<int>{0, 0, 0}));
}

TEST(GameDataMerge, NewCategoryStartsLockedAndEmpty) {
    const json stored = {
        {"linguagem", {{"BR", {{"check", {{1, 1, 1}, {1, 1}}}, {"block", {false, false}}}}}}};
    // The save knows two categories but the content now has three. The new one has four words, so
    // it gets four unsolved marks, a lock and no trophy, even though the others are open.
    const GameData d = merged(stored, smallContent({3, 2, 4}));
    const auto& br = d.linguagem.at("BR");
    EXPECT_TRUE(br.block[2]);
    EXPECT_EQ(br.check[2], (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(br.textTrofeu[2], 0);
}

// The numbers 0 and 0.0 mean unsolved. The other forms here count as solved, including the text
// "0", which is not the number zero.
TEST(GameDataMerge, LooseMarksKeepTheirMeaning) {
    EXPECT_EQ(hangman::markFromJson(json(0)), 0);
    EXPECT_EQ(hangman::markFromJson(json(0.0)), 0);
    EXPECT_NE(hangman::markFromJson(json(2)), 0);
    EXPECT_NE(hangman::markFromJson(json(true)), 0);
    EXPECT_NE(hangman::markFromJson(json("0")), 0);
}

struct SelectXCase {
    const char* name;
    json stored;
    double expected;
    // GoogleTest finds this function by argument lookup and prints the case's name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const SelectXCase& c, std::ostream* os) { *os << c.name; }
};

class SelectXReset : public ::testing::TestWithParam<SelectXCase> {};

TEST_P(SelectXReset, FollowsTheIndexSize) {
    // The stored marks of the current language tell how many categories the save knew. With more
    // than the content's two, or with no marks at all, the position goes back to 0; otherwise it
    // is kept within the pages.
    EXPECT_EQ(merged(GetParam().stored).selectX, GetParam().expected);
}

// Pages lie 640 apart to the left, so two categories and the player's list span 0 to -1280. That
// is why -1e17 ends at -1280 and 1e308 at 0. In otherLanguage the marks belong to BR while the
// save's language is US, so they do not count and the position is reset.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectXReset,
    ::testing::Values(
        SelectXCase{
            "same", {{"selectX", -640}, {"linguagem", {{"BR", {{"check", {{0}, {0}}}}}}}}, -640},
        SelectXCase{
            "fewer", {{"selectX", -640}, {"linguagem", {{"BR", {{"check", {{0}}}}}}}}, -640},
        SelectXCase{
            "more", {{"selectX", -640}, {"linguagem", {{"BR", {{"check", {{0}, {0}, {0}}}}}}}}, 0},
        SelectXCase{"noCheck", {{"selectX", -640}}, 0},
        // Past the last page (two categories and the player's list) or right of the first:
        // onto the nearest end.
        SelectXCase{"pastTheEnd",
                    {{"selectX", -1e17}, {"linguagem", {{"BR", {{"check", {{0}, {0}}}}}}}},
                    -1280},
        SelectXCase{"huge", {{"selectX", 1e308}, {"linguagem", {{"BR", {{"check", {{0}}}}}}}}, 0},
        SelectXCase{"lastPage",
                    {{"selectX", -1280}, {"linguagem", {{"BR", {{"check", {{0}, {0}}}}}}}},
                    -1280},
        SelectXCase{
            "otherLanguage",
            {{"selectX", -640}, {"language", "US"}, {"linguagem", {{"BR", {{"check", {{0}}}}}}}},
            0}),
    [](const auto& info) { return std::string(info.param.name); });

// The shapes go from documents that are no object at all to objects with one wrong type deep
// inside. Each must give the default money, language and music, and mark lists as long as the
// content says.
TEST(GameDataMerge, AnyShapeOfDocumentIsSafe) {
    const json shapes[] = {
        json(nullptr),
        json(3),
        json("text"),
        json::array({1, 2}),
        json{{"money", "lots"}, {"life", nullptr}, {"language", "XX"}, {"music", "loud"}},
        json{{"linguagem", 5}},
        json{{"linguagem", {{"BR", {{"check", "x"}, {"block", {1, "a"}}, {"statistic", {3}}}}}}},
        json{{"linguagem", {{"BR", {{"check", {5, {1e300, -1}}}, {"level", "high"}}}}}},
        json{{"zarnBanner", {1, 2}}, {"selectX", "far"}, {"timerRecover", 1e308}},
    };
    for (const auto& s : shapes) {
        const GameData d = merged(s);
        EXPECT_EQ(d.money, 200) << s.dump();
        EXPECT_EQ(d.language, "BR") << s.dump();
        EXPECT_EQ(d.music, json(200)) << s.dump();
        // The lengths matter most here: other code indexes these lists by category and word, so a
        // malformed check must not leave them short.
        EXPECT_EQ(d.linguagem.at("BR").check.size(), 2u) << s.dump();
        EXPECT_EQ(d.linguagem.at("BR").check[1].size(), 2u) << s.dump();
    }
}

// A reload does not pass through the merge, so it has to repair lengths itself. The single mark
// {1} becomes {1, 0, 0}, and the missing second lock is filled in as locked.
TEST(GameDataReload, KeepsListsInStepWithTheIndex) {
    GameData d = merged(json::object());
    json file = hangman::toJson(d);
    file["linguagem"]["BR"]["check"][0] = {1};   // a damaged, short mark list
    file["linguagem"]["ES"]["block"] = {false};  // a list of the wrong length
    file["money"] = 17;
    hangman::assignFromJson(d, file);
    EXPECT_EQ(d.money, 17);
    EXPECT_EQ(d.linguagem.at("BR").check[0], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(d.linguagem.at("ES").block, (std::vector<bool>{false, true}));
}

// The file holds maxWords marks for every category; the merge at start and the reload read
// it back, and a file of an older build that left out the unsolved marks after the last
// solved one reads the same.
TEST(GameDataJson, EveryMarkIsWrittenAndShortListsReadBackWhole) {
    GameData d = merged(json::object());
    // A solved mark between two unsolved ones, and a category with none solved, show that zeros
    // are written at the end of a list as well as inside it.
    d.linguagem["BR"].check = {{0, 1, 0}, {0, 0}};
    const json written = json::parse(hangman::saveText(d));
    EXPECT_EQ(written["linguagem"]["BR"]["check"], json::parse("[[0, 1, 0], [0, 0]]"));
    EXPECT_EQ(written["linguagem"]["BR"]["maxWords"], json::parse("[3, 2]"));

    json older = written;
    // The shortened form of the same progress: [0, 1] stands for 0, 1, 0 and an empty list for 0,
    // 0.
    older["linguagem"]["BR"]["check"] = json::parse("[[0, 1], []]");
    for (const json& file : {written, older}) {
        // Each file goes through both readers, because start and reload fill short lists
        // separately.
        EXPECT_EQ(merged(file).linguagem.at("BR").check, d.linguagem.at("BR").check);
        GameData reloaded = merged(json::object());
        hangman::assignFromJson(reloaded, file);
        EXPECT_EQ(reloaded.linguagem.at("BR").check, d.linguagem.at("BR").check);
    }
}

// The save's own writer gives the same text as the JSON library would.
TEST(GameDataJson, SaveTextIsTheDumpOfTheRecord) {
    GameData d = merged(json::object());
    // A mark other than 0 or 1, a negative count and numbers of several digits catch a writer that
    // assumes single digits.
    d.linguagem["BR"].check = {{0, 1, 0}, {7, 0}};
    d.linguagem["BR"].block = {false, false};
    d.linguagem["US"].statistic[1] = {12, -3};
    d.linguagem["US"].textTrofeu = {100, 2};
    d.linguagem["FR"].level = {4, 2, 9};
    // This text contains a quoted key name followed by null. It must be escaped as a value and not
    // be mistaken for the real linguagem entry, which comes earlier in the file.
    d.selected = "a \"linguagem\":null in a text";
    // Equal text is a stricter demand than equal JSON: it also fixes key order, spacing and number
    // format.
    EXPECT_EQ(hangman::saveText(d), hangman::toJson(d).dump());
    EXPECT_EQ(json::parse(hangman::saveText(d)), hangman::toJson(d));
}

// Earlier saves are read by these names, in this order in the file: a key renamed or moved in
// the code would lose a player's progress without a compile error.
TEST(GameDataJson, KeysAreThoseOfEarlierSaves) {
    using Keys = std::vector<std::string>;
    // ordered_json keeps keys in the order they have in the text. The plain json type would sort
    // them and hide a moved key.
    const auto keys = [](const nlohmann::ordered_json& object) {
        Keys out;
        for (const auto& [key, value] : object.items()) out.push_back(key);
        return out;
    };
    GameData d = merged(json::object());
    // This field is optional, so it gets a value before its key is expected in the file.
    d.screenTimeEnable = json(true);
    const auto file = nlohmann::ordered_json::parse(hangman::saveText(d));
    // The keys stand in byte order, with capitals before small letters: PayMoney precedes allWord,
    // and selectX precedes selected. A new field has to be added here at its sorted place.
    EXPECT_EQ(keys(file), (Keys{"PayMoney",
                                "PayPoints",
                                "allWord",
                                "cadeado",
                                "cohortInstallDate",
                                "cohortLastCheckedPrizeDay",
                                "cohortLastDaySentGA",
                                "cohortLastUsedDay",
                                "cohortStartPrizeDate",
                                "cohortToday",
                                "cohortWeek",
                                "cohortWinPrize",
                                "countRating",
                                "customPerson",
                                "gameExibitionBannerCounter",
                                "gameExibitionBannerShow",
                                "gameRated",
                                "hasNotification",
                                "idCategory",
                                "kmPercorrido",
                                "kmPercorridoAnterior",
                                "kmPercorridoUltimoJogo",
                                "language",
                                "languageSelected",
                                "lastCheckPoint",
                                "life",
                                "linguagem",
                                "linkToRating",
                                "maxCountRating",
                                "maxLife",
                                "maxSequenceWin",
                                "maxTimerRecover",
                                "money",
                                "music",
                                "notificationIsActive",
                                "oneWord",
                                "person",
                                "privacyPolicy",
                                "ratedGame",
                                "screenTimeEnable",
                                "selectX",
                                "selected",
                                "sequenceWin",
                                "sigla",
                                "sound",
                                "timer",
                                "timerRecover",
                                "translate",
                                "version",
                                "zarnBanner"}));
    const auto& br = file["linguagem"]["BR"];
    EXPECT_EQ(keys(br), (Keys{"block", "check", "level", "maxWords", "statistic", "textTrofeu"}));
    EXPECT_EQ(keys(br["level"]), (Keys{"count", "destino", "id"}));
    EXPECT_EQ(keys(br["statistic"][0]), (Keys{"acertos", "erros"}));
    EXPECT_EQ(keys(file["person"]), (Keys{"folder", "id", "name"}));
    EXPECT_EQ(keys(file["zarnBanner"]), (Keys{"count", "exhibition", "exhibitionCount", "scene"}));
}

TEST(GameDataMerge, ShapedFieldsThatDoNotFitKeepTheirDefault) {
    struct Case {
        json stored;
        std::string expected;
    };
    // Five million digits pass a check for digits alone, so the length must be limited too.
    const std::string huge(5'000'000, '1');
    // Seven digits are accepted as well as the default's six, and a leading zero stays because the
    // value is a text. The number 211111 has the right digits but the wrong type; it ends at the
    // same value only because that is the default.
    const Case cases[] = {
        {"0211111", "0211111"}, {"2111110", "2111110"}, {"", "211111"},
        {"21x111", "211111"},   {"２11111", "211111"},  // a full-width digit is no digit
        {"-11111", "211111"},   {huge, "211111"},       {211111, "211111"},
    };
    for (const auto& c : cases) {
        const GameData d = merged({{"customPerson", c.stored}});
        // The message is cut to 40 characters so that a failure of the huge case does not print
        // megabytes.
        EXPECT_EQ(d.customPerson, c.expected) << c.stored.dump().substr(0, 40);
    }
    // Carried texts that no screen reads are not kept at any size either.
    const GameData d = merged({{"cohortInstallDate", huge}, {"cohortWeek", "0101010"}});
    EXPECT_EQ(d.cohortInstallDate, "");
    EXPECT_EQ(d.cohortWeek, "0101010");
}

// Values that would crash, hang or slow the game count as absent; odd but harmless ones
// stay as they are.
TEST(GameDataMerge, HostileNumbersAndTextsAreReadIntoSafeRanges) {
    struct Case {
        const char* name;
        json stored;
        // A predicate instead of an expected value, because the cases look at different fields of
        // different types.
        std::function<bool(const GameData&)> holds;
    };
    const Case cases[] = {
        {"hugeDistance",
         {{"kmPercorrido", 1e308}},
         [](const GameData& d) { return d.kmPercorrido == 0; }},
        {"hugeLastGame",
         {{"kmPercorridoUltimoJogo", -1e300}, {"lastCheckPoint", 5e15}},
         [](const GameData& d) { return d.kmPercorridoUltimoJogo == 0 && d.lastCheckPoint == 0; }},
        {"farClock",
         {{"timerRecover", 9e18}},
         [](const GameData& d) { return d.timerRecover == 0; }},
        {"realClock",
         {{"timerRecover", 1766700000}},
         [](const GameData& d) { return d.timerRecover == 1766700000; }},
        {"bigCarriedField",
         {{"screenTimeEnable", std::string(10000, 'x')}},
         [](const GameData& d) { return !d.screenTimeEnable.has_value(); }},
        {"bigCarriedList",
         {{"screenTimeEnable", json(std::vector<int>(3000, 1))}},
         [](const GameData& d) { return !d.screenTimeEnable.has_value(); }},
        {"smallCarriedField",
         {{"screenTimeEnable", {{"on", true}}}},
         [](const GameData& d) {
             // Carried values may have any JSON type as long as they are small: this object stays
             // whole, while a text of 10,000 characters and a list of 3,000 numbers are dropped.
             return d.screenTimeEnable == json{{"on", true}};
         }},
        {"negativeCoins", {{"money", -50}}, [](const GameData& d) { return d.money == -50; }},
        {"livesAboveMax", {{"life", 9}}, [](const GameData& d) { return d.life == 9; }},
        {"distance",
         {{"kmPercorrido", 412.5}},
         [](const GameData& d) { return d.kmPercorrido == 412.5; }},
    };
    for (const auto& c : cases) {
        GameData d = merged(c.stored);
        EXPECT_TRUE(c.holds(d)) << c.name;
        // What the merge kept is what the save writes back.
        GameData again = merged(json::parse(hangman::saveText(d)));
        // A second pass through save and merge must change nothing. If it did, a value could drift
        // a little further at each start of the game.
        EXPECT_EQ(hangman::saveText(again), hangman::saveText(d)) << c.name;
    }
}

TEST(GameDataMerge, SolvedMarksPastACountAreFound) {
    // BR's first list has three words here, so its fourth mark, a solved one, would be lost by the
    // merge.
    const json solvedPast = {{"linguagem", {{"BR", {{"check", {{0, 0, 0, 1}, {1}}}}}}}};
    // Two marks lie past the count, but both are 0, so dropping them loses no progress.
    const json unsolvedPast = {{"linguagem", {{"BR", {{"check", {{1, 0, 0, 0, 0}, {1}}}}}}}};
    EXPECT_TRUE(hangman::mergeDropsMarks(solvedPast, smallContent()));
    EXPECT_FALSE(hangman::mergeDropsMarks(unsolvedPast, smallContent()));
    // With four words in the first category the same document fits, so the answer depends on the
    // content as well as the save.
    EXPECT_FALSE(hangman::mergeDropsMarks(solvedPast, smallContent({4, 2})));
    EXPECT_FALSE(hangman::mergeDropsMarks(json::object(), smallContent()));
}

// The summary of the word lists is a cache: it is used only when it is whole, matches the
// stamp and says what lists of those sizes can hold; anything else sends start-up to the lists.
TEST(ContentSummaryFile, OnlyAnHonestSummaryIsTaken) {
    const Content indexes = smallContent();
    hangman::ContentStamp stamp{"s-1", {}};
    // Sizes in bytes of the two list files. They limit how many words a summary may claim: 20
    // bytes allow six words and 12 bytes three, so the honest counts of 3 and 2 fit.
    for (const auto& code : hangman::languageCodes()) stamp.sizes[code] = {20, 12};
    hangman::ContentSummary honest{"s-1", {}, {U'\u00e1', U'\u00e7'}};
    for (const auto& code : hangman::languageCodes()) honest.wordCounts[code] = {3, 2};
    const json good = hangman::summaryToJson(honest);
    ASSERT_TRUE(hangman::summaryFromJson(good, indexes, stamp));
    EXPECT_EQ(hangman::summaryFromJson(good, indexes, stamp)->wordCounts.at("US"),
              (std::vector<int>{3, 2}));

    // Changes a copy before it is turned into JSON, so the checksum matches and the refusal must
    // come from the check on the content itself.
    const auto lie = [&](const std::function<void(hangman::ContentSummary&)>& change) {
        hangman::ContentSummary s = honest;
        change(s);
        return hangman::summaryToJson(s);  // with a checksum that fits the lie
    };
    json edited = good;
    // A count of 1 would be plausible for this list. The change is made after the checksum was
    // computed, so only the checksum can give it away.
    edited["wordCounts"]["BR"] = {3, 1};
    // Each entry breaks one rule. Letters must be small ones outside plain ASCII, real characters
    // and in ascending order. Counts must lie between zero and what the file can hold; -1 is below
    // any upper limit, so it needs a check of its own. Each language must be present, and the
    // document must have the right shape.
    const struct {
        const char* name;
        json file;
    } refused[] = {
        {"edited", edited},
        {"otherStamp", lie([](auto& s) { s.stamp = "s-2"; })},
        // 12 bytes hold at most 3 words.
        {"countPastItsList", lie([](auto& s) {
             s.wordCounts["BR"] = {3, 4};
         })},
        {"countOfAllBits", lie([](auto& s) {
             s.wordCounts["BR"] = {3, -1};
         })},
        {"plainLetter", lie([](auto& s) { s.letters = {U'e'}; })},
        {"upperCase", lie([](auto& s) { s.letters = {U'\u00c9'}; })},
        {"surrogate", lie([](auto& s) { s.letters = {0xD800}; })},
        {"unsorted", lie([](auto& s) {
             s.letters = {U'\u00e7', U'\u00e1'};
         })},
        {"missingLanguage", lie([](auto& s) { s.wordCounts.erase("IT"); })},
        {"notASummary", json::array()},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(hangman::summaryFromJson(r.file, indexes, stamp)) << r.name;
    // A list of n words needs at least 3n + 1 bytes: two brackets, two quotes a word and the
    // commas between them. Seven bytes therefore hold two words, and 12 bytes hold three, since
    // four would need 13. An empty file holds none.
    EXPECT_EQ(hangman::maxWordsIn(0), 0u);
    EXPECT_EQ(hangman::maxWordsIn(4), 1u);  // [""]
    EXPECT_EQ(hangman::maxWordsIn(7), 2u);  // ["",""]
}

// The texts only a screen reader hears stay out of the file, which keeps its tables as
// earlier builds wrote them, and a reload of the file (or of a hostile one) keeps the game's.
TEST(GameDataJson, SpokenTextsStayOutOfTheFileAndSurviveAReload) {
    Content content = smallContent();
    for (auto& [code, table] : content.translations)
        table["a11yScreens"] = {{"voltar", "Back " + code}};
    // The record takes its texts from the content through the defaults, so the spoken ones are
    // present in memory before anything is written.
    GameData d = merged(json::object(), content);
    const json written = hangman::toJson(d);
    // The whole spoken table is left out, while gameTitle beside it is still written.
    EXPECT_FALSE(written["translate"]["BR"].contains("a11yScreens"));
    EXPECT_EQ(written["translate"]["BR"]["gameTitle"]["jogar"], "Play BR");

    json file = written;
    // A file could still contain such a table; the reload must ignore it and leave the one in
    // memory alone.
    file["translate"]["US"]["a11yScreens"] = {{"voltar", "Not ours"}};
    hangman::assignFromJson(d, file);
    EXPECT_EQ(d.text("a11yScreens", "voltar"), "Back BR");
    // The foreign text was placed under US, so the language is switched to look at that table too.
    // The last check shows that the ordinary US texts came through the reload.
    d.language = "US";
    EXPECT_EQ(d.text("a11yScreens", "voltar"), "Back US");
    EXPECT_EQ(d.text("gameTitle", "jogar"), "Play US");
}
