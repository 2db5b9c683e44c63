#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hangman {

// Reads a resource file as text; nothing when it cannot be opened. The game passes the
// engine's resource folder; tests pass a fixture folder.
using TextReader = std::function<std::optional<std::string>(const std::string& path)>;

// The five content languages, in the order every per-language list uses.
inline const std::vector<std::string>& languageCodes() {
    static const std::vector<std::string> codes{"BR", "ES", "FR", "IT", "US"};
    return codes;
}

struct CategoryInfo {
    std::string name;
    std::string file;
};

// Decodes a resource file as JSON; null when the file is missing or damaged. Content ships
// with the game, so a bad file is a packaging fault: it is logged, never thrown.
nlohmann::json LoadJson(const TextReader& reader, const std::string& path);

std::string categoryIndexPath(const std::string& code);
std::string wordListPath(const std::string& code, const std::string& file);

// The category index of a language ("categories" array of {name, file}).
std::vector<CategoryInfo> loadCategoryIndex(const TextReader& reader, const std::string& code);

// The words of one category, in list order (a word's number is its position from 1).
std::vector<std::string> loadWordList(const TextReader& reader, const std::string& code,
                                      const std::string& file);

// Translation file read for a language: FR players read IT.json and IT players FR.json,
// a mapping older saves and builds depend on.
std::string translationPath(const std::string& code);

// The privacy policy shipped with the game, plain text, shown when the maker's page is not.
std::string privacyPolicyPath(const std::string& code);

// What start-up learns from the content of one language: its categories and word counts.
struct LanguageContent {
    std::vector<CategoryInfo> categories;
    std::vector<int> wordCounts;
};

struct Content {
    std::map<std::string, LanguageContent> languages;
    std::map<std::string, nlohmann::json> translations;
    // Files that could not be read or have the wrong shape ("path: why"). Any fault is a
    // broken install: merging a save against it would drop progress, so start-up stops.
    std::vector<std::string> faults;
};

// Reads every index, word list and translation table once; `onWord`, when given, sees
// every word on the way.
Content loadContent(const TextReader& reader,
                    const std::function<void(const std::string& word)>& onWord = {});

// Of the word lists start-up needs only their lengths and their letters. A summary of both
// is kept between starts under a stamp of every list (its path, size and time), so a start
// with unchanged content reads the indexes and the translations alone.
struct ContentSummary {
    std::string stamp;
    std::map<std::string, std::vector<int>> wordCounts;  // by language code
    std::vector<char32_t> letters;
};

// The stamp of the content the indexes name; `fileStamp` gives one file's (size and time).
// Empty when a list cannot be found: such content is never summarised.
std::string contentStamp(
    const Content& indexes,
    const std::function<std::optional<std::string>(const std::string&)>& fileStamp);
nlohmann::json summaryToJson(const ContentSummary& summary);
// Nothing when the text is no summary or does not fit the indexes.
std::optional<ContentSummary> summaryFromJson(const nlohmann::json& value, const Content& indexes);

// The indexes and translations only, word counts left empty.
Content loadIndexes(const TextReader& reader);

// Number value of a level-table cell, which may be written as a number or as text.
std::optional<double> numberOf(const nlohmann::json& value);

// Wins needed at `level`: the last record whose [start, ended] holds it wins; a level no
// record covers keeps `previous`.
int levelTarget(const nlohmann::json& levelTable, int level, int previous);

}  // namespace hangman
