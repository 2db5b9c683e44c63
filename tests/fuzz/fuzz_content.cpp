// One input read as every kind of content file: category index, word list, level table,
// translation table and the mini game's letter table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/letterTable.h"
#include "rules/miniGameRules.h"
#include "state/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const hangman::TextReader reader = [&text](const std::string&) {
        return std::optional<std::string>(text);
    };
    const auto categories = hangman::loadCategoryIndex(reader, "BR");
    const auto words =
        hangman::loadWordList(reader, "BR", categories.empty() ? "x" : categories[0].file);
    const auto table = hangman::LoadJson(reader, "data/json/level.json");
    for (int level : {-1, 0, 3, 1000}) (void)hangman::levelTarget(table, level, 5);
    const hangman::SpecialKeys keys = hangman::buildSpecialKeys(words);
    for (const auto& w : words) (void)hangman::foldWord(w, keys);
    (void)hangman::SpecialKeys::fromJson(table);
    (void)hangman::letterTableKeys(table);
    const hangman::Content content = hangman::loadContent(reader);
    (void)content;
    return 0;
}
