// One input read as the cache's word-list summary against a small content, once as it is and
// once signed with the checksum it would need (so the bounds behind the checksum are reached
// too): a summary is taken only when its counts fit what lists of those sizes can hold and
// its letters are letters a word could have, and what was taken is written back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/json.h"
#include "state/content.h"

namespace {

void check(const nlohmann::json& value, const hangman::Content& indexes,
           const hangman::ContentStamp& stamp) {
    const auto summary = hangman::summaryFromJson(value, indexes, stamp);
    if (!summary) return;
    for (const auto& [code, counts] : summary->wordCounts) {
        const auto& sizes = stamp.sizes.at(code);
        if (counts.size() != sizes.size()) std::abort();
        for (std::size_t c = 0; c < counts.size(); ++c)
            if (counts[c] < 0 ||
                static_cast<std::uint64_t>(counts[c]) > hangman::maxWordsIn(sizes[c]))
                std::abort();
    }
    const auto back = hangman::summaryFromJson(hangman::summaryToJson(*summary), indexes, stamp);
    if (!back || back->wordCounts != summary->wordCounts || back->letters != summary->letters)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto [indexes, stamp] = [] {
        hangman::Content c;
        hangman::ContentStamp s{"96-1", {}};
        for (const auto& code : hangman::languageCodes()) {
            c.languages[code].categories = {{"A", "a"}, {"B", "b"}};
            s.sizes[code] = {40, 7};
        }
        return std::pair{c, s};
    }();
    const auto value = engine::parseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    check(*value, indexes, stamp);
    if (value->is_object()) {
        nlohmann::json signedValue = *value;
        signedValue.erase("checksum");
        const std::string sum = hangman::summaryChecksum(signedValue);
        signedValue["checksum"] = sum;
        check(signedValue, indexes, stamp);
    }
    return 0;
}
