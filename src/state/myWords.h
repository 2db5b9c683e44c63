#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rules/specialKeys.h"
#include "state/gameData.h"

namespace engine {
class Files;
}

// The player's own words ("My words"): per language a plain text list the player types in
// the editor or prepares on a computer, and the progress made on it. Both live in files of
// their own beside the save, so GameData.json never learns of them.
namespace hangman {

enum class WordFault { None, Empty, TooShort, TooLong, NotLetter, NoKey, BadText, Duplicate, Full };

struct WordVerdict {
    WordFault fault = WordFault::None;
    std::string word;       // tidied: no spaces at the ends, one space between parts
    std::string key;        // its fold, the form duplicates are compared in
    std::string character;  // the offending character, for NotLetter and NoKey
    bool ok() const { return fault == WordFault::None; }
};

inline constexpr const char* kMyWordsFile = "myWords";  // its name in analytics labels
inline constexpr int kMinWordLetters = 2;
inline constexpr std::size_t kMaxMyWords = 500;  // a class list, not a dictionary

std::string tidyWord(std::string_view raw);

// The content's rules: letters that fold to A-Z, spaces and hyphens, 2 letters at least and
// 20 characters at most, and no word already taken once folded.
WordVerdict checkMyWord(std::string_view raw, const SpecialKeys& keys,
                        const std::vector<std::string>& takenKeys);

// The translation key (under gameMyWords/erro) that tells the player why.
const char* faultKey(WordFault fault);
// The same in plain words, for the log.
const char* faultReason(WordFault fault);

struct SkippedLine {
    int line = 0;  // from 1
    WordFault fault = WordFault::None;
    std::string text;
};

struct ParsedWordList {
    std::vector<std::string> words;
    std::vector<std::string> keys;
    std::vector<SkippedLine> skipped;
};

// One word a line, UTF-8 (a byte order mark and CR LF endings are taken); blank lines are
// passed over, bad ones skipped and reported.
ParsedWordList parseWordList(std::string_view text, const SpecialKeys& keys);
std::string formatWordList(const std::vector<std::string>& words);

std::string myWordsFileName(const std::string& code);          // my-words-BR.txt
std::string myWordsProgressFileName(const std::string& code);  // my-words-BR.progress.json

// One language's list and its progress, shaped like a content category.
struct MyWordsList {
    std::vector<std::string> words;
    std::vector<std::string> keys;  // the fold of each word: progress follows the word
    std::vector<int> check;         // solved marks, one per word, as in GameData
    Statistic statistic;
    int textTrofeu = 0;
    std::vector<SkippedLine> skipped;  // what the import at start passed over
};

// Progress as its file holds it; words no longer listed keep no mark.
nlohmann::json progressToJson(const MyWordsList& list);
void progressFromJson(MyWordsList& list, const nlohmann::json& value);

class MyWords {
public:
    MyWords(engine::Files& files, SpecialKeys keys);

    // Reads every language's list and progress; bad lines are logged and skipped.
    void load();

    MyWordsList& list(const std::string& code);
    const SpecialKeys& keys() const { return keys_; }

    // Checks and appends a word, then writes the list and the progress.
    WordVerdict add(const std::string& code, std::string_view raw);
    // Takes the word at index (from 0) out, with its mark.
    bool remove(const std::string& code, std::size_t index);
    // Writes every language's progress whose content changed since it was last written.
    void saveProgress();

private:
    bool writeList(const std::string& code);
    bool writeProgress(const std::string& code);

    engine::Files& files_;
    SpecialKeys keys_;
    std::map<std::string, MyWordsList> lists_;
    std::map<std::string, std::string> written_;  // last progress text per language
};

}  // namespace hangman
