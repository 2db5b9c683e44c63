#pragma once

#include <cstdint>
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
// is kept between starts in the cache under a stamp of every list (its path, size and time),
// so a start with unchanged content reads the indexes and the translations alone. It is a
// cache and never the truth: one that is damaged, edited, stale or says more than its lists
// can hold is passed over and the lists are read.
struct ContentSummary {
    std::string stamp;
    std::map<std::string, std::vector<int>> wordCounts;  // by language code
    std::vector<char32_t> letters;
};

// One word list as the folder knows it, without reading it.
struct ListFile {
    std::uint64_t size = 0;
    std::string stamp;  // changes whenever the file does
};

// The stamp of the content the indexes name, and the size of each list (by language, in
// index order). The stamp is empty when a list cannot be found: such content is never
// summarised.
struct ContentStamp {
    std::string stamp;
    std::map<std::string, std::vector<std::uint64_t>> sizes;
};
ContentStamp contentStamp(
    const Content& indexes,
    const std::function<std::optional<ListFile>(const std::string& path)>& listFile);

// The summary as its file holds it, with a checksum of its own.
nlohmann::json summaryToJson(const ContentSummary& summary);
// The checksum of a summary's other fields (what summaryToJson writes under "checksum").
std::string summaryChecksum(const nlohmann::json& body);
// Nothing when the text is no summary, fails its checksum, does not fit the indexes or says
// what lists of those sizes cannot hold.
std::optional<ContentSummary> summaryFromJson(const nlohmann::json& value, const Content& indexes,
                                              const ContentStamp& stamp);

// The most words a JSON list of that many bytes can hold (3 bytes a word: "",).
std::uint64_t maxWordsIn(std::uint64_t listBytes);

// A summary file is a few kilobytes even at a hundred times the content; past this it is no
// summary of ours.
inline constexpr std::size_t kMaxSummaryBytes = 8u << 20;

// The indexes and translations only, word counts left empty.
Content loadIndexes(const TextReader& reader);

// Number value of a level-table cell, which may be written as a number or as text.
std::optional<double> numberOf(const nlohmann::json& value);

// Wins needed at `level`: the last record whose [start, ended] holds it wins; a level no
// record covers keeps `previous`.
int levelTarget(const nlohmann::json& levelTable, int level, int previous);

}  // namespace hangman
