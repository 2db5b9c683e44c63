/*
 * Runs checkContent against a small content tree held in a map from path to text, so no real files
 * are touched. SetUp builds a tree that passes, a test then edits or erases entries, and check()
 * hands the checker a reader over the map as it stands at that moment. Edits must therefore come
 * before the call. The tests look for pieces of text inside the reported problems and not for
 * whole messages, so wording may change as long as path, category, word and reason stay in it.
 */
#include "rules/contentCheck.h"

#include <gtest/gtest.h>

#include <map>

using namespace hangman;

namespace {

// A complete, valid content tree in memory; each test breaks one thing.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        nlohmann::json table = nlohmann::json::object();
        // Each key is a path with slashes that becomes nested objects. For "gamePlay/titulo" the
        // first pass finds the slash at 8, steps into "gamePlay" and sets start to 9; the second
        // finds no slash and stores the text under "titulo".
        for (const auto& key : requiredTextKeys()) {
            nlohmann::json* node = &table;
            std::size_t start = 0;
            while (true) {
                const auto slash = key.find('/', start);
                // With no slash left, npos as the length takes the rest of the key.
                const std::string part =
                    key.substr(start, slash == std::string::npos ? slash : slash - start);
                if (slash == std::string::npos) {
                    (*node)[part] = "text " + key;
                    break;
                }
                // Indexing a null or absent node with a string makes it an object, so parents need
                // no separate creation.
                node = &(*node)[part];
                start = slash + 1;
            }
        }
        // The filler texts hold no markers, so these two are overwritten after the loop; done
        // earlier, the loop could replace them again.
        table["gameMiniPuzzleOpen"]["prizeMessage"] = "Prize: <@PRIZE>";
        table["gameMiniPuzzleOpen"]["mensagem"]["3"] = "Last: <@KM>";
        for (const auto& code : languageCodes()) {
            files["data/json/translate/" + code + ".json"] = table.dump();
            files["data/json/categorias/" + code + "/categorias.json"] =
                R"({"categories":[{"name":"Bichos","file":"bichos"}]})";
            files["data/json/categorias/" + code + "/bichos.json"] =
                R"(["gato","pássaro","cão-guia"])";
        }
        // The three tables run in step: lower case accents, upper case accents, then the plain
        // letter at the same position, so group 0 folds to "a" and group 1 to "c".
        files["data/json/keySpecial.json"] =
            R"([[["á","à","ã"],["ç"]],[["Á","À","Ã"],["Ç"]],[["a"],["c"]]])";
    }

    ContentReport check() {
        // An absent path gives nullopt, which is how a test plays a missing file.
        return checkContent([this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }

    // True when some problem mentions every piece.
    bool reports(const ContentReport& r, std::initializer_list<std::string> pieces) {
        // The pieces must meet in one problem; spread over two problems they do not count.
        for (const auto& p : r.problems) {
            bool all = true;
            for (const auto& piece : pieces) all = all && p.find(piece) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    std::map<std::string, std::string> files;
};

}  // namespace

TEST_F(ContentFixture, ValidContentPassesWithCounts) {
    const auto r = check();
    EXPECT_TRUE(r.ok()) << r.problems.front();
    // Stops the test here on a wrong size, since the next lines index the list. There is one entry
    // per language.
    ASSERT_EQ(r.counts.size(), 5u);
    EXPECT_EQ(r.counts[0].categories, 1);
    // The three words include an accent and a hyphen, so both are accepted in a word.
    EXPECT_EQ(r.counts[0].words, 3);
}

TEST_F(ContentFixture, EachFaultNamesFileCategoryAndWord) {
    struct Case {
        const char* name;
        std::string path;
        std::string content;  // empty: remove the file
        std::vector<std::string> expect;
    };
    const std::string br = "data/json/categorias/BR/bichos.json";
    // Each row spoils one file. The long word has 21 letters against the limit of 20 named in the
    // message, and "gato" with "Gato" shows that duplicates are found regardless of case.
    const Case cases[] = {
        {"missing list", br, "", {br, "missing file"}},
        {"invalid json", br, "[\"gato\",", {br, "invalid JSON"}},
        {"too long",
         br,
         R"(["hipopotamomonstruosos"])",
         {br, "Bichos", "hipopotamomonstruosos", "20"}},
        {"digit", br, R"(["gato9"])", {br, "\"gato9\"", "\"9\"", "not a letter"}},
        {"apostrophe", br, R"(["d'água"])", {br, "'"}},
        {"no fold", br, R"(["œuf"])", {br, "\"œuf\"", "œ", "fold"}},
        {"duplicate", br, R"(["gato","Gato"])", {br, "Gato", "twice"}},
        {"empty", br, "[]", {br, "empty category"}},
        {"missing text",
         "data/json/translate/ES.json",
         R"({"gamePlay":{}})",
         {"ES.json", "gamePlay/titulo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole map is put back at the end of the pass, so a row never sees the fault of an
        // earlier one.
        auto saved = files;
        if (c.content.empty())
            files.erase(c.path);
        else
            files[c.path] = c.content;
        const auto r = check();
        bool found = false;
        // Same search as reports(), written out because a vector cannot be passed as an
        // initializer_list.
        for (const auto& p : r.problems) {
            bool all = true;
            for (const auto& e : c.expect) all = all && p.find(e) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << (r.problems.empty() ? "no problem" : r.problems.front());
        files = saved;
    }
}

TEST_F(ContentFixture, MarkersAndTheMiniGameTable) {
    auto table = nlohmann::json::parse(files["data/json/translate/IT.json"]);
    table["gameMiniPuzzleOpen"]["prizeMessage"] = "Prize!";
    files["data/json/translate/IT.json"] = table.dump();
    // This table knows only á, so ç has no entry in it.
    files["data/json/keySpecial.json"] = R"([[["á"]],[["Á"]],[["a"]]])";
    const auto r = check();
    EXPECT_TRUE(reports(r, {"IT.json", "<@PRIZE>"}));
    // ç folds in the game but the mini game's table lacks it.
    files["data/json/categorias/US/bichos.json"] = R"(["maçã"])";
    // The other lists hold no ç, so this problem can come only from the word just placed in the US
    // list.
    EXPECT_TRUE(reports(check(), {"US/bichos.json", "ç", "keySpecial.json"}));
}
