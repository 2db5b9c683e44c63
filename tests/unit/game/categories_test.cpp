/*
 * Checks how a category number, counted from 1, leads to names, words and progress lists. Content
 * categories take their progress from the save record of the current language; the player's own
 * list takes the number after them and keeps its progress in its own object. The fixture connects
 * content, record and an in-memory file reader to one Categories object, and attaches the player's
 * list only when a test asks for it. Results are compared as addresses, to prove that the
 * accessors return the live lists and not copies.
 */
#include "state/categories.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/platform/files.h"
#include "state/gameData.h"
#include "state/myWords.h"
#include "support/temp_dir.h"

using namespace hangman;

namespace {

// Two content categories in BR and one in US; My words comes after them.
class CategoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second braces hold the word counts: three for Animais and two for Frutas.
        content_.languages["BR"] = {{{"Animais", "animais"}, {"Frutas", "frutas"}}, {3, 2}};
        content_.languages["US"] = {{{"Animals", "animals"}}, {1}};
        data_ = makeDefaultGameData(content_);
        data_.translate["BR"] = {{"gameMyWords", {{"categoria", "Minhas palavras"}}}};
        // Only the Frutas list exists; the missing Animais list serves as the failing read in a
        // later test.
        files_["data/json/categorias/BR/frutas.json"] = R"(["uva","kiwi"])";
    }

    // Kept apart from SetUp so that tests can also see the state before the player's list is
    // known. The lists are filled directly, without reading a file.
    void attachMyWords() {
        docs_ = std::make_unique<engine::Files>(
            "app", engine::FolderPaths{(tmp_ / "res").string(), (tmp_ / "docs").string(),
                                       (tmp_ / "tmp").string(), (tmp_ / "cache").string()});
        myWords_ = std::make_unique<MyWords>(*docs_, SpecialKeys{});
        myWords_->list("BR").words = {"sol", "mar"};
        myWords_->list("BR").check = {1, 0};
        categories_.setMyWords(myWords_.get());
    }

    Content content_;
    GameData data_;
    std::map<std::string, std::string> files_;
    // The reader answers nullopt for a path it does not hold. It looks in files_ at each call, so
    // entries added in SetUp are found although the object was built earlier.
    Categories categories_{content_, data_, [this](const std::string& path) {
                               auto it = files_.find(path);
                               return it == files_.end() ? std::optional<std::string>()
                                                         : std::optional<std::string>(it->second);
                           }};
    testsupport::TempDir tmp_{"categories-test"};
    // MyWords is built on *docs_, so docs_ is declared first and destroyed after it.
    std::unique_ptr<engine::Files> docs_;
    std::unique_ptr<MyWords> myWords_;
};

TEST_F(CategoriesTest, ContentCategoriesReachTheSaveRecordOfTheCurrentLanguage) {
    EXPECT_EQ(categories_.index().size(), 2u);
    EXPECT_EQ(categories_.myWordsCategory(), 3);
    EXPECT_EQ(categories_.name(2), "Frutas");
    EXPECT_EQ(categories_.words(2), (std::vector<std::string>{"uva", "kiwi"}));
    // Category 1 is entry 0 of the record's lists, and category 2 is entry 1.
    EXPECT_EQ(categories_.marks(1), &data_.linguagem["BR"].check[0]);
    EXPECT_EQ(categories_.statistic(2), &data_.linguagem["BR"].statistic[1]);
    EXPECT_EQ(categories_.trophies(2), &data_.linguagem["BR"].textTrofeu[1]);

    // The record is replaced wholesale at start: the accessors follow it, and the language.
    data_ = makeDefaultGameData(content_);
    // The assignment above gave data_ new lists, so an address or language remembered from before
    // would fail here.
    data_.language = "US";
    EXPECT_EQ(categories_.index().size(), 1u);
    EXPECT_EQ(categories_.name(1), "Animals");
    EXPECT_EQ(categories_.marks(1), &data_.linguagem["US"].check[0]);
}

// With two content categories, 3 is the number the player's list would have, and 4 lies past it.
// Lists answer with null, names and words with an empty value.
TEST_F(CategoriesTest, NumbersThatNameNoCategoryGiveNothing) {
    // Before start-up has read My words, its number is no category either.
    for (int n : {0, -1, 3, 4}) {
        EXPECT_FALSE(categories_.isMyWords(n)) << n;
        EXPECT_EQ(categories_.marks(n), nullptr) << n;
        EXPECT_EQ(categories_.statistic(n), nullptr) << n;
        EXPECT_EQ(categories_.trophies(n), nullptr) << n;
        EXPECT_EQ(categories_.name(n), "") << n;
        EXPECT_TRUE(categories_.words(n).empty()) << n;
    }
    EXPECT_TRUE(categories_.words(1).empty());  // a list the folder does not hold
}

TEST_F(CategoriesTest, MyWordsIsTheCategoryAfterTheContentsWithItsOwnFiles) {
    attachMyWords();
    EXPECT_TRUE(categories_.isMyWords(3));
    EXPECT_FALSE(categories_.isMyWords(2));
    EXPECT_EQ(categories_.name(3), "Minhas palavras");
    EXPECT_EQ(categories_.words(3), (std::vector<std::string>{"sol", "mar"}));
    EXPECT_EQ(categories_.marks(3), &myWords_->list("BR").check);
    EXPECT_EQ(categories_.statistic(3), &myWords_->list("BR").statistic);
    EXPECT_EQ(categories_.trophies(3), &myWords_->list("BR").textTrofeu);
    EXPECT_EQ(categories_.marks(4), nullptr);

    // The same number 2 meant Frutas in BR, so a number has meaning only together with the current
    // language.
    data_.language = "US";  // one content category there: My words is number 2
    EXPECT_TRUE(categories_.isMyWords(2));
    EXPECT_EQ(categories_.marks(2), &myWords_->list("US").check);
}

}  // namespace
