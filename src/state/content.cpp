#include "state/content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/text/json.h"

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
    if (fault.empty() && !table.is_object()) fault = path + ": not a translation table";
    return table.is_object() ? std::move(table) : nlohmann::json::object();
}

// Each fault is kept: the player is told every missing piece at once.
void keepFault(Content& content, std::string& fault) {
    if (!fault.empty()) content.faults.push_back(std::move(fault));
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

std::string contentStamp(
    const Content& indexes,
    const std::function<std::optional<std::string>(const std::string&)>& fileStamp) {
    std::string all;
    for (const auto& [code, lang] : indexes.languages) {
        for (const auto& cat : lang.categories) {
            const std::string path = wordListPath(code, cat.file);
            const auto one = fileStamp(path);
            if (!one) return "";
            all += path + '=' + *one + '\n';
        }
    }
    // FNV-1a over the lines: the summary keeps a short stamp, not 11,000 lines.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : all) hash = (hash ^ c) * 1099511628211ull;
    return std::to_string(all.size()) + "-" + std::to_string(hash);
}

nlohmann::json summaryToJson(const ContentSummary& summary) {
    nlohmann::json letters = nlohmann::json::array();
    for (char32_t cp : summary.letters) letters.push_back(static_cast<std::uint32_t>(cp));
    return {{"stamp", summary.stamp}, {"wordCounts", summary.wordCounts}, {"letters", letters}};
}

std::optional<ContentSummary> summaryFromJson(const nlohmann::json& value, const Content& indexes) {
    if (!value.is_object() || !value.contains("stamp") || !value["stamp"].is_string() ||
        !value.contains("wordCounts") || !value["wordCounts"].is_object() ||
        !value.contains("letters") || !value["letters"].is_array())
        return std::nullopt;
    ContentSummary summary;
    summary.stamp = value["stamp"].get<std::string>();
    for (const auto& [code, lang] : indexes.languages) {
        const auto it = value["wordCounts"].find(code);
        if (it == value["wordCounts"].end() || !it->is_array() ||
            it->size() != lang.categories.size())
            return std::nullopt;
        auto& counts = summary.wordCounts[code];
        for (const auto& n : *it) {
            if (!n.is_number_integer() || n.get<long long>() < 0) return std::nullopt;
            counts.push_back(n.get<int>());
        }
    }
    for (const auto& cp : value["letters"]) {
        if (!cp.is_number_unsigned()) return std::nullopt;
        summary.letters.push_back(static_cast<char32_t>(cp.get<std::uint32_t>()));
    }
    return summary;
}

Content loadContent(const TextReader& reader,
                    const std::function<void(const std::string& word)>& onWord) {
    Content content;
    std::string fault;
    for (const auto& code : languageCodes()) {
        LanguageContent lang;
        lang.categories = readCategories(reader, code, fault);
        keepFault(content, fault);
        for (const auto& cat : lang.categories) {
            // Only the count matters at start, so the list is not kept.
            const std::string listPath = wordListPath(code, cat.file);
            const auto list = readContentJson(reader, listPath, fault);
            if (fault.empty() && !list.is_array()) fault = listPath + ": not a word list";
            keepFault(content, fault);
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
        if (end != s.c_str()) return d;
    }
    return std::nullopt;
}

int levelTarget(const nlohmann::json& levelTable, int level, int previous) {
    int target = previous;
    if (!levelTable.is_object() || !levelTable.contains("level") || !levelTable["level"].is_array())
        return target;
    for (const auto& record : levelTable["level"]) {
        if (!record.is_object()) continue;
        const auto start = numberOf(record.value("start", nlohmann::json()));
        const auto ended = numberOf(record.value("ended", nlohmann::json()));
        const auto words = numberOf(record.value("palavras", nlohmann::json()));
        if (!start || !ended || !words) continue;
        if (level >= *start && level <= *ended) {
            // A table value past int ("palavras": 1e308) must not reach the cast.
            if (!std::isfinite(*words)) continue;
            target = static_cast<int>(std::clamp(*words, double{std::numeric_limits<int>::min()},
                                                 double{std::numeric_limits<int>::max()}));
        }
    }
    return target;
}

}  // namespace hangman
