// One input read as the player's word list (the editor's import at start) and as its
// progress file: whatever the bytes, the reader keeps to a full list's size and the words it
// takes follow the list's own rules, so writing them back and reading again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/json.h"
#include "rules/letterTable.h"
#include "state/myWords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const hangman::SpecialKeys keys =
        hangman::buildSpecialKeys({"\xC3\xA1gua", "ma\xC3\xA7\xC3\xA3", "caf\xC3\xA9"});
    const hangman::ParsedWordList parsed = hangman::parseWordList(text, keys);
    if (parsed.words.size() > hangman::kMaxMyWords || parsed.words.size() != parsed.keys.size())
        std::abort();
    for (const auto& w : parsed.words)
        if (!hangman::checkMyWord(w, keys, {}).ok()) std::abort();
    const hangman::ParsedWordList again =
        hangman::parseWordList(hangman::formatWordList(parsed.words), keys);
    if (again.words != parsed.words || !again.skipped.empty()) std::abort();

    hangman::MyWordsList list;
    list.words = parsed.words;
    list.keys = parsed.keys;
    // As the game reads it: a text that is no JSON is no progress.
    hangman::progressFromJson(list, engine::parseJson(text).value_or(nlohmann::json()));
    if (list.check.size() != list.words.size()) std::abort();
    (void)hangman::progressToJson(list).dump();
    return 0;
}
