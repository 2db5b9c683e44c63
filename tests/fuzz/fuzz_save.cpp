// A save file as the start-up merge and the statistics screen's reload read it, then written
// back and read again the way the next start would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text/json.h"
#include "state/gameData.h"

namespace {

// Two categories of 3 and 2 words in every language.
hangman::Content fixture() {
    hangman::Content content;
    for (const auto& code : hangman::languageCodes()) {
        hangman::LanguageContent lang;
        lang.categories = {{"One", "one"}, {"Two", "two"}};
        lang.wordCounts = {3, 2};
        content.languages[code] = lang;
        content.translations[code] = nlohmann::json::object();
    }
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const hangman::Content content = fixture();
    const auto stored =
        engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!stored) return 0;
    hangman::GameData merged = hangman::makeDefaultGameData(content);
    hangman::CheckSaveStateIntegrity(merged, *stored, content);
    const std::string written = hangman::toJson(merged).dump();
    const auto reread = engine::parseJson(written);
    if (!reread) __builtin_trap();  // what the game writes it must read back
    hangman::GameData reloaded = merged;
    hangman::assignFromJson(reloaded, *stored);
    hangman::assignFromJson(reloaded, *reread);
    (void)reloaded.current();
    return 0;
}
