/*
 * Reads category indexes, word lists and translation tables through the caller's reader, and
 * checks a stored summary that can stand in for reading the word lists. loadContent reads
 * everything. loadIndexes leaves the lists out; contentStamp then describes them by size and
 * stamp, and summaryFromJson accepts or refuses a stored summary against both results. Failures
 * travel as a fault text, which the bulk loaders gather in Content::faults and loadCategoryIndex
 * prints. The last two functions read the level table.
 */
#include "state/content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/text/json.h"
#include "engine/text/utf8.h"

namespace hangman {

nlohmann::json LoadJson(const TextReader& reader, const std::string& path) {
    const auto text = reader(path);
    if (!text) {
        std::fprintf(stderr, "content: cannot open %s\n", path.c_str());
        return nullptr;
    }
    auto value = engine::parseJson(*text);
    if (!value) {
        std::fprintf(stderr, "content: %s is not valid JSON\n", path.c_str());
        return nullptr;
    }
    return std::move(*value);
}

std::string categoryIndexPath(const std::string& code) {
    return "data/json/categorias/" + code + "/categorias.json";
}

std::string wordListPath(const std::string& code, const std::string& file) {
    return "data/json/categorias/" + code + "/" + file + ".json";
}

std::string translationPath(const std::string& code) {
    if (code == "FR") return "data/json/translate/IT.json";
    if (code == "IT") return "data/json/translate/FR.json";
    return "data/json/translate/" + code + ".json";
}

namespace {

// The file decoded, or null with the reason in `fault` (nothing is printed).
nlohmann::json readContentJson(const TextReader& reader, const std::string& path,
                               std::string& fault) {
    const auto text = reader(path);
    if (!text) {
        fault = path + ": missing or unreadable";
        return nullptr;
    }
    // The parser also refuses bytes that are not UTF-8, and nesting past its limit.
    auto value = engine::parseJson(*text);
    if (!value) {
        fault = path + ": damaged (not valid JSON in UTF-8)";
        return nullptr;
    }
    return std::move(*value);
}

// All or nothing: one malformed entry empties the whole list, so a caller does not get an index
// with a category silently left out.
std::vector<CategoryInfo> categoriesOf(const nlohmann::json& index, const std::string& path,
                                       std::string& fault) {
    std::vector<CategoryInfo> out;
    if (index.is_null()) return out;  // the fault is already set
    if (!index.is_object() || !index.contains("categories") || !index["categories"].is_array()) {
        fault = path + ": not a category index";
        return out;
    }
    for (const auto& entry : index["categories"]) {
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string() ||
            !entry.contains("name") || !entry["name"].is_string()) {
            fault = path + ": a category without a name and a file";
            return {};
        }
        out.push_back({entry["name"].get<std::string>(), entry["file"].get<std::string>()});
    }
    if (out.empty()) fault = path + ": lists no categories";
    return out;
}

std::vector<CategoryInfo> readCategories(const TextReader& reader, const std::string& code,
                                         std::string& fault) {
    const std::string path = categoryIndexPath(code);
    return categoriesOf(readContentJson(reader, path, fault), path, fault);
}

// An empty table, with the reason in `fault`, when the language's table cannot be used.
nlohmann::json readTranslations(const TextReader& reader, const std::string& code,
                                std::string& fault) {
    const std::string path = translationPath(code);
    auto table = readContentJson(reader, path, fault);
    // A read failure has already set its own reason; the shape is only blamed when the file itself
    // could be decoded.
    if (fault.empty() && !table.is_object()) fault = path + ": not a translation table";
    return table.is_object() ? std::move(table) : nlohmann::json::object();
}

// Each fault is kept: the player is told every missing piece at once.
void keepFault(Content& content, std::string& fault) {
    if (!fault.empty()) content.faults.push_back(std::move(fault));
    // A moved-from string has no guaranteed content, and the next read tests fault.empty(), so it
    // has to be emptied here before reuse.
    fault.clear();
}

}  // namespace

std::string privacyPolicyPath(const std::string& code) {
    return "data/privacy/" + code + ".txt";
}

std::vector<CategoryInfo> loadCategoryIndex(const TextReader& reader, const std::string& code) {
    std::string fault;
    auto out = readCategories(reader, code, fault);
    if (!fault.empty()) std::fprintf(stderr, "content: %s\n", fault.c_str());
    return out;
}

std::vector<std::string> loadWordList(const TextReader& reader, const std::string& code,
                                      const std::string& file) {
    std::vector<std::string> words;
    const auto list = LoadJson(reader, wordListPath(code, file));
    if (!list.is_array()) return words;
    words.reserve(list.size());
    // An entry that is not text becomes an empty word instead of being skipped, so later words
    // keep their numbers: ["a", 5, "b"] gives "a", "", "b", and "b" is still number 3.
    for (const auto& w : list) words.push_back(w.is_string() ? w.get<std::string>() : "");
    return words;
}

Content loadIndexes(const TextReader& reader) {
    Content content;
    std::string fault;
    for (const auto& code : languageCodes()) {
        content.languages[code].categories = readCategories(reader, code, fault);
        keepFault(content, fault);
        content.translations[code] = readTranslations(reader, code, fault);
        keepFault(content, fault);
    }
    return content;
}

namespace {

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes are taken as unsigned, since a negative char would set the high bits of the hash
    // as well. The multiplication wraps modulo 2^64, which is well defined for an unsigned type.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Bumped whenever the summary's shape or meaning changes: an older one is simply not used.
constexpr int kSummaryVersion = 2;

// The summary's fields without its checksum, in the one order dump() writes them.
std::string checksumOf(const nlohmann::json& body) {
    // Sixteen digits and the terminator; the zero padding keeps each checksum the same length.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(fnv1a("quendo-summary\n" + body.dump())));
    return hex;
}

// A letter the collector could have taken from a word: a real code point, lower-case already,
// outside the plain range and neither a space nor a hyphen.
bool collectableLetter(std::uint64_t cp) {
    // Past the last Unicode code point, or one half of a surrogate pair: neither can be encoded as
    // a letter, so both are refused before encode() is called.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if ((cp >= 65 && cp <= 122) || cp == ' ' || cp == '-') return false;
    const std::string one = engine::utf8::encode(static_cast<char32_t>(cp));
    return engine::utf8::lower(one) == one;
}

}  // namespace

std::string summaryChecksum(const nlohmann::json& body) {
    return checksumOf(body);
}

std::uint64_t maxWordsIn(std::uint64_t listBytes) {
    // n words take at least 3n + 1 bytes: [ "" , "" ].
    return listBytes == 0 ? 0 : (listBytes - 1) / 3;
}

ContentStamp contentStamp(
    const Content& indexes,
    const std::function<std::optional<ListFile>(const std::string& path)>& listFile) {
    ContentStamp out;
    std::string all;
    // The map walks the languages in key order and the categories follow their index, so unchanged
    // content builds the same text on each start. Reordering an index changes the stamp, as the
    // counts are stored by position.
    for (const auto& [code, lang] : indexes.languages) {
        auto& sizes = out.sizes[code];
        for (const auto& cat : lang.categories) {
            const std::string path = wordListPath(code, cat.file);
            const auto one = listFile(path);
            // One list that cannot be found empties the whole result, sizes included, not just
            // that list's part.
            if (!one) return {};
            all += path + '=' + one->stamp + '\n';
            sizes.push_back(one->size);
        }
    }
    // FNV-1a over the lines: the summary keeps a short stamp, not 11,000 lines.
    out.stamp = std::to_string(all.size()) + "-" + std::to_string(fnv1a(all));
    return out;
}

nlohmann::json summaryToJson(const ContentSummary& summary) {
    nlohmann::json letters = nlohmann::json::array();
    for (char32_t cp : summary.letters) letters.push_back(static_cast<std::uint32_t>(cp));
    nlohmann::json out = {{"version", kSummaryVersion},
                          {"stamp", summary.stamp},
                          {"wordCounts", summary.wordCounts},
                          {"letters", letters}};
    // Computed while the object still holds only its other four fields; summaryFromJson removes
    // this key again before it compares.
    out["checksum"] = checksumOf(out);
    return out;
}

std::optional<ContentSummary> summaryFromJson(const nlohmann::json& value, const Content& indexes,
                                              const ContentStamp& stamp) {
    // Five entries and five known names together leave no room for an extra field. Types are
    // tested here, before the typed reads below rely on them.
    if (!value.is_object() || value.size() != 5 || !value.contains("checksum") ||
        !value["checksum"].is_string() || !value.contains("version") ||
        value["version"] != kSummaryVersion || !value.contains("stamp") ||
        !value["stamp"].is_string() || !value.contains("wordCounts") ||
        !value["wordCounts"].is_object() || !value.contains("letters") ||
        !value["letters"].is_array())
        return std::nullopt;
    nlohmann::json body = value;
    body.erase("checksum");
    if (checksumOf(body) != value["checksum"].get_ref<const std::string&>()) return std::nullopt;
    ContentSummary summary;
    summary.stamp = value["stamp"].get<std::string>();
    // Equal numbers of languages, with each indexed code looked up below, mean the two sets match
    // exactly and the summary names no unknown language.
    if (summary.stamp != stamp.stamp || value["wordCounts"].size() != indexes.languages.size())
        return std::nullopt;
    std::uint64_t bytes = 0;
    for (const auto& [code, lang] : indexes.languages) {
        const auto it = value["wordCounts"].find(code);
        const auto sizes = stamp.sizes.find(code);
        if (it == value["wordCounts"].end() || !it->is_array() ||
            it->size() != lang.categories.size() || sizes == stamp.sizes.end() ||
            sizes->second.size() != lang.categories.size())
            return std::nullopt;
        auto& counts = summary.wordCounts[code];
        // sizes and counts follow the same category order, so position c means the same list in
        // both. A 7-byte list allows at most 2 words, and a stored 3 refuses the whole summary.
        for (std::size_t c = 0; c < it->size(); ++c) {
            const auto& n = (*it)[c];
            // A count is bounded by the bytes of its list, so no summary can make the record
            // grow past what reading the lists would give.
            if (!n.is_number_integer() || n.get<std::int64_t>() < 0 ||
                n.get<std::int64_t>() > std::numeric_limits<int>::max() ||
                static_cast<std::uint64_t>(n.get<std::int64_t>()) > maxWordsIn(sizes->second[c]))
                return std::nullopt;
            counts.push_back(static_cast<int>(n.get<std::int64_t>()));
            // Total size of the lists, used below as the ceiling for the number of letters.
            bytes += sizes->second[c];
        }
    }
    // Each letter is one a word could hold, in the collector's order, and no more of them
    // than the lists have bytes.
    if (value["letters"].size() > bytes) return std::nullopt;
    std::uint64_t last = 0;
    for (const auto& cp : value["letters"]) {
        if (!cp.is_number_integer() || cp.get<std::int64_t>() < 0) return std::nullopt;
        const auto n = static_cast<std::uint64_t>(cp.get<std::int64_t>());
        // Strictly rising order also rules out duplicates. The first letter has no predecessor, so
        // it is not compared with last, which starts at 0.
        if (!collectableLetter(n) || (!summary.letters.empty() && n <= last)) return std::nullopt;
        summary.letters.push_back(static_cast<char32_t>(n));
        last = n;
    }
    return summary;
}

Content loadContent(const TextReader& reader,
                    const std::function<void(const std::string& word)>& onWord) {
    Content content;
    std::string fault;
    for (const auto& code : languageCodes()) {
        // Built apart and moved into the map once its categories are read. Each category adds
        // exactly one count, which keeps wordCounts and categories in step.
        LanguageContent lang;
        lang.categories = readCategories(reader, code, fault);
        keepFault(content, fault);
        for (const auto& cat : lang.categories) {
            // Only the count matters at start, so the list is not kept.
            const std::string listPath = wordListPath(code, cat.file);
            const auto list = readContentJson(reader, listPath, fault);
            if (fault.empty() && !list.is_array()) fault = listPath + ": not a word list";
            keepFault(content, fault);
            // An unusable list counts as 0 words instead of being left out; otherwise the counts
            // of the categories after it would shift by one place.
            lang.wordCounts.push_back(list.is_array() ? static_cast<int>(list.size()) : 0);
            if (onWord && list.is_array())
                for (const auto& w : list)
                    if (w.is_string()) onWord(w.get_ref<const std::string&>());
        }
        content.languages[code] = std::move(lang);
        content.translations[code] = readTranslations(reader, code, fault);
        keepFault(content, fault);
    }
    return content;
}

std::optional<double> numberOf(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // strtod reads as far as it can, so "12 wins" gives 12, while "wins" leaves end at the
        // start and gives nothing. It also accepts "inf", which is why levelTarget tests for a
        // finite value.
        if (end != s.c_str()) return d;
    }
    return std::nullopt;
}

int levelTarget(const nlohmann::json& levelTable, int level, int previous) {
    int target = previous;
    if (!levelTable.is_object() || !levelTable.contains("level") || !levelTable["level"].is_array())
        return target;
    // The loop does not stop at a match, which is what lets a later record win. With 1 to 5 giving
    // 3 and 4 to 9 giving 6, level 5 gets 6, level 2 gets 3 and level 12 keeps previous.
    for (const auto& record : levelTable["level"]) {
        if (!record.is_object()) continue;
        // An absent cell reads as null, numberOf then gives nothing, and the record is passed
        // over.
        const auto start = numberOf(record.value("start", nlohmann::json()));
        const auto ended = numberOf(record.value("ended", nlohmann::json()));
        const auto words = numberOf(record.value("palavras", nlohmann::json()));
        if (!start || !ended || !words) continue;
        if (level >= *start && level <= *ended) {
            // A table value past int ("palavras": 1e308) must not reach the cast.
            if (!std::isfinite(*words)) continue;
            // The cast drops the fraction, so 3.7 becomes 3; a finite value beyond int stops at
            // the nearest limit.
            target = static_cast<int>(std::clamp(*words, double{std::numeric_limits<int>::min()},
                                                 double{std::numeric_limits<int>::max()}));
        }
    }
    return target;
}

}  // namespace hangman
