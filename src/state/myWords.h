#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rules/letterTable.h"
#include "state/gameData.h"

namespace engine {
class Files;
}

// The player's own words ("My words"): per language a plain text list the player types in
// the editor or prepares on a computer, and the progress made on it. Both live in files of
// their own beside the save, so GameData.json never learns of them.
namespace hangman {

enum class WordFault {
    None,
    Empty,
    TooShort,
    TooLong,
    NotLetter,
    NoKey,
    BadText,
    Duplicate,
    Full,
    NotSaved  // the list file could not be written: nothing changed
};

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
// The longest file a full list can be: 500 lines of 20 characters of 4 bytes, CR LF, a BOM.
// Past it only this much is read.
inline constexpr std::size_t kMaxListBytes = kMaxMyWords * (20 * 4 + 2) + 3;
// The progress of a full list is some 30 KB; a file far past it is no progress of ours.
inline constexpr std::size_t kMaxProgressBytes = 1u << 20;
// Lines the log names one by one at start; the rest are counted.
inline constexpr std::size_t kLoggedSkips = 8;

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
    bool notText = false;  // UTF-16, NUL bytes: no line of it was read
};

// One word a line, UTF-8 (a byte order mark and CR LF, LF or CR endings are taken); blank
// lines are passed over, bad ones skipped and reported.
ParsedWordList parseWordList(std::string_view text, const SpecialKeys& keys);
std::string formatWordList(const std::vector<std::string>& words);

std::string myWordsFileName(const std::string& code);          // my-words-BR.txt
std::string myWordsProgressFileName(const std::string& code);  // my-words-BR.progress.json

// One language's list and its progress, shaped like a content category.
// Why a file of the player's was kept aside at start.
enum class KeptFile { None, Damaged, TooLarge, Skipped };

struct MyWordsList {
    std::vector<std::string> words;
    std::vector<std::string> keys;  // the fold of each word: progress follows the word
    std::vector<int> check;         // solved marks, one per word, as in GameData
    Statistic statistic;
    int textTrofeu = 0;
    std::vector<SkippedLine> skipped;  // what the import at start passed over

    // A list or progress file the game could not take whole is never written over: it is
    // renamed aside (keepAside) and the list goes on from what could be read.
    KeptFile listKept = KeptFile::None;
    std::string listKeptAs;  // its new name, once kept
    bool progressKept = false;
    std::string progressKeptAs;
    // False while a file that must not be written over is still in place (it could not be
    // renamed, or it is a folder): every edit is refused.
    bool writable = true;
};

// What the editor tells the player about the files at start, in their language (`text`
// gives the editor's texts by key); empty when all went well.
std::string importNote(const MyWordsList& list, const std::string& code,
                       const std::function<std::string(const std::string& key)>& text);

// Progress as its file holds it; words no longer listed keep no mark.
nlohmann::json progressToJson(const MyWordsList& list);
void progressFromJson(MyWordsList& list, const nlohmann::json& value);

class MyWords {
public:
    MyWords(engine::Files& files, SpecialKeys keys);

    // Reads every language's list and progress; bad lines are logged and skipped. Nothing
    // is written.
    void load();
    // Once start-up may write: renames aside the files load() could not take whole, and
    // writes the list anew from what it could read.
    void keepAside();

    MyWordsList& list(const std::string& code);
    const SpecialKeys& keys() const { return keys_; }

    // Checks and appends a word, then writes the list and the progress. A list that cannot
    // be written takes nothing in (NotSaved).
    WordVerdict add(const std::string& code, std::string_view raw);
    // Takes the word at index (from 0) out, with its mark; false, with nothing changed, when
    // there is no such word or the list cannot be written.
    bool remove(const std::string& code, std::size_t index);
    // Writes every language's progress whose content changed since it was last written.
    void saveProgress();

private:
    bool writeList(const std::string& code, bool clearSkipped = true);
    bool writeProgress(const std::string& code);

    engine::Files& files_;
    SpecialKeys keys_;
    std::map<std::string, MyWordsList> lists_;
    std::map<std::string, std::string> written_;  // last progress text per language
};

}  // namespace hangman
