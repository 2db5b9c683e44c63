/*
 * Checks the player's own words, keeps them as one list per language, and stores each list and its
 * progress in two files. Typed words and lines read from a file go through the same check, which
 * also yields the folded key used to find duplicates and to tie solved marks to words. The vectors
 * words, keys and check of a list run in parallel, so an edit has to change all three. Start-up
 * calls load first, which fills the lists and notes which files could not be taken whole;
 * keepAside then renames those, and a list held back for that reason refuses edits until its
 * rename succeeds. Progress is compared with the text last written, so unchanged progress costs no
 * write.
 */
#include "state/myWords.h"

#include <cstdio>
#include <set>

#include "engine/platform/files.h"
#include "engine/text/utf8.h"
#include "rules/contentCheck.h"
#include "rules/functions.h"
#include "rules/matchRules.h"

namespace hangman {

// A blank is not copied but remembered in gap, and written out only when another character
// follows. Leading blanks never set gap because out is still empty, and trailing ones are never
// followed by anything: "  ice \t cream " becomes "ice cream". Working byte by byte is sound for
// UTF-8, where no byte of a longer character equals a space or tab.
std::string tidyWord(std::string_view raw) {
    std::string out;
    bool gap = false;
    for (char c : raw) {
        if (c == ' ' || c == '\t') {
            gap = !out.empty();
            continue;
        }
        if (gap) out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

// The order of the tests decides which fault is reported, since the first one found ends the
// check. The tidied word is filled in for every fault except BadText, and the key only once the
// word itself has passed, so Duplicate and Full verdicts carry both.
WordVerdict checkMyWord(std::string_view raw, const SpecialKeys& keys,
                        const std::vector<std::string>& takenKeys) {
    WordVerdict v;
    // Has to come before the split and length calls below, which count characters and need
    // well-formed text.
    if (!engine::utf8::isValid(raw)) {
        v.fault = WordFault::BadText;
        return v;
    }
    v.word = tidyWord(raw);
    if (v.word.empty()) {
        v.fault = WordFault::Empty;
        return v;
    }
    // Counts letters only, while the upper limit below counts spaces and hyphens too. "a-b" has
    // two letters and three characters; "a -" tidies to three characters but has one letter, so it
    // is too short.
    int letters = 0;
    for (const auto& ch : engine::utf8::split(v.word)) {
        if (ch == " " || ch == "-") continue;
        if (!isWordLetter(ch)) {
            v.fault = WordFault::NotLetter;
            v.character = ch;
            return v;
        }
        // A letter can be a real letter and still have no key to guess it with, so it gets a fault
        // of its own instead of NotLetter.
        if (!foldsToKey(ch, keys)) {
            v.fault = WordFault::NoKey;
            v.character = ch;
            return v;
        }
        ++letters;
    }
    if (engine::utf8::length(v.word) > kMaxWordLength) {
        v.fault = WordFault::TooLong;
        return v;
    }
    if (letters < kMinWordLetters) {
        v.fault = WordFault::TooShort;
        return v;
    }
    // Folding waits until each letter is known to have a key. Two spellings that fold alike get
    // the same key and count as one word.
    v.key = joinKeyForm(foldWord(v.word, keys));
    for (const auto& taken : takenKeys)
        if (taken == v.key) {
            v.fault = WordFault::Duplicate;
            return v;
        }
    // Tested after the duplicates, so a word already in a full list is reported as repeated rather
    // than as having no room.
    if (takenKeys.size() >= kMaxMyWords) v.fault = WordFault::Full;
    return v;
}

// The switch has no default, so a compiler with switch warnings on points out a new WordFault left
// without a text. The return after it serves values outside the enum.
const char* faultKey(WordFault fault) {
    switch (fault) {
        case WordFault::None:
            return "";
        case WordFault::Empty:
            return "vazia";
        case WordFault::TooShort:
            return "curta";
        case WordFault::TooLong:
            return "longa";
        case WordFault::NotLetter:
            return "simbolo";
        case WordFault::NoKey:
            return "letra";
        case WordFault::BadText:
            return "texto";
        case WordFault::Duplicate:
            return "repetida";
        case WordFault::Full:
            return "cheia";
        case WordFault::NotSaved:
            return "gravar";
    }
    return "";
}

// The limits 2 and 20 are spelled out in these texts; they do not follow kMinWordLetters or
// kMaxWordLength when those change.
const char* faultReason(WordFault fault) {
    switch (fault) {
        case WordFault::None:
            return "accepted";
        case WordFault::Empty:
            return "no word";
        case WordFault::TooShort:
            return "fewer than 2 letters";
        case WordFault::TooLong:
            return "longer than 20 characters";
        case WordFault::NotLetter:
            return "holds a character that is not a letter, space or hyphen";
        case WordFault::NoKey:
            return "holds a letter that folds to no key A-Z";
        case WordFault::BadText:
            return "not UTF-8 text";
        case WordFault::Duplicate:
            return "already in the list";
        case WordFault::Full:
            return "the list is full";
        case WordFault::NotSaved:
            return "the list file cannot be written";
    }
    return "";
}

ParsedWordList parseWordList(std::string_view text, const SpecialKeys& keys) {
    ParsedWordList out;
    // UTF-16 (either order) and NUL bytes are a file of another kind: none of it is read.
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
        text.find('\0') != std::string_view::npos) {
        out.notText = true;
        return out;
    }
    // Left in place, the byte order mark would become part of the first word.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        ++number;
        // LF, CR LF and a lone CR (older Mac editors) all end a line.
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        // Without a line end the rest of the text is the last line, and consuming all of it ends
        // the loop. For "AB\r\nCD", end is 2 and next is 3; the LF found at 3 moves next to 4,
        // leaving "CD". Counting CR and LF separately would add a blank line each time and spoil
        // the line numbers.
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n')
            ++next;
        text.remove_prefix(next);
        // Comes before the test for a full list, so blank lines after the last allowed word are
        // not reported as too many.
        if (tidyWord(line).empty()) continue;
        if (out.keys.size() >= kMaxMyWords) {
            // One report for the rest of a file too long to be a list.
            out.skipped.push_back({number, WordFault::Full, ""});
            break;
        }
        const WordVerdict v = checkMyWord(line, keys, out.keys);
        if (!v.ok()) {
            // A line of garbage is quoted only as far as it is text.
            std::string shown = engine::utf8::isValid(line) ? std::string(line) : std::string();
            if (engine::utf8::length(shown) > 40)
                shown = engine::utf8::substr(shown, 0, 40) + "...";
            // The text stays empty when the line is not valid UTF-8; importNote then names the
            // line by its number alone.
            out.skipped.push_back({number, v.fault, shown});
            continue;
        }
        out.words.push_back(v.word);
        out.keys.push_back(v.key);
    }
    return out;
}

// Each word gets a line end, the last one included, and an empty list gives an empty text. Both
// read back through parseWordList.
std::string formatWordList(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += w + "\n";
    return out;
}

std::string myWordsFileName(const std::string& code) {
    return "my-words-" + code + ".txt";
}

std::string myWordsProgressFileName(const std::string& code) {
    return "my-words-" + code + ".progress.json";
}

// Solved words are stored by key, not by position, so marks survive when the player reorders or
// edits the file by hand. With keys CASA, BOLA, GATO and marks 1, 0, 1, solved holds CASA and
// GATO. The loop stops at the shorter of the two vectors.
nlohmann::json progressToJson(const MyWordsList& list) {
    nlohmann::json solved = nlohmann::json::array();
    for (std::size_t i = 0; i < list.keys.size() && i < list.check.size(); ++i)
        if (list.check[i] != 0) solved.push_back(list.keys[i]);
    return {{"solved", solved},
            {"acertos", list.statistic.acertos},
            {"erros", list.statistic.erros},
            {"textTrofeu", list.textTrofeu}};
}

// Needs the words and keys already in place. The marks are sized before anything can return, so a
// value that is not an object still leaves one unsolved mark per word.
void progressFromJson(MyWordsList& list, const nlohmann::json& value) {
    list.check.assign(list.words.size(), 0);
    if (!value.is_object()) return;
    // A counter that is missing, negative or not an integer reads as 0, so -3 and "7" in quotes
    // both give 0.
    auto count = [&value](const char* name) {
        const auto it = value.find(name);
        return it != value.end() && it->is_number_integer() ? std::max(0, it->get<int>()) : 0;
    };
    list.statistic.acertos = count("acertos");
    list.statistic.erros = count("erros");
    list.textTrofeu = count("textTrofeu");
    std::set<std::string> solved;
    if (const auto it = value.find("solved"); it != value.end() && it->is_array())
        for (const auto& k : *it)
            if (k.is_string()) solved.insert(k.get<std::string>());
    // A set counts a key as 0 or 1, which is exactly the mark. Stored keys without a word in the
    // list are dropped here and vanish from the file at the next write.
    for (std::size_t i = 0; i < list.keys.size(); ++i) list.check[i] = solved.count(list.keys[i]);
}

namespace {
// The editor's note names this many skipped lines, each cut to this many characters, so it
// keeps to one line.
constexpr std::size_t kNotedSkips = 3;
constexpr std::size_t kNotedLength = 14;
}  // namespace

// Gives one message at most, in order of weight: damaged list, oversized list, skipped lines,
// progress. The messages about a kept file need its new name, so they appear only once the rename
// has succeeded.
std::string importNote(const MyWordsList& l, const std::string& code,
                       const std::function<std::string(const std::string& key)>& text) {
    // One line of the editor: the kept file's own name says which file it was. A list that
    // could not be read says more than its progress (the log names both).
    const auto kept = [&](const std::string& key, const std::string& as) {
        return Replace(text(key), "<@KEPT>", as);
    };
    if (!l.listKeptAs.empty() && l.listKept == KeptFile::Damaged)
        return kept("danificado", l.listKeptAs);
    if (!l.listKeptAs.empty() && l.listKept == KeptFile::TooLarge)
        return kept("grande", l.listKeptAs);
    if (!l.skipped.empty()) {
        // The player wrote that file: the words as written find the lines again, and a line
        // with nothing quotable is named by its number.
        std::string shown;
        // With five skipped lines the note shows three items and then an ellipsis for the others.
        for (std::size_t i = 0; i < l.skipped.size() && i < kNotedSkips; ++i) {
            const SkippedLine& s = l.skipped[i];
            std::string item = Replace(text("linha"), "<@LINE>", std::to_string(s.line));
            if (!s.text.empty()) {
                std::string word = tidyWord(s.text);
                // The ellipsis counts towards the limit: a word of 20 characters shows its first
                // 13 and the ellipsis, 14 in all.
                if (engine::utf8::length(word) > kNotedLength)
                    word = engine::utf8::substr(word, 0, kNotedLength - 1) + "\xE2\x80\xA6";
                item = Replace(text("palavra"), "<@WORD>", word);
            }
            shown += (i ? ", " : "") + item;
        }
        if (l.skipped.size() > kNotedSkips) shown += ", \xE2\x80\xA6";
        // The player's words are put in last, so a skipped line that itself contains <@FILE> is
        // shown as written instead of having the file name put into it.
        return Replace(Replace(text("importada"), "<@FILE>", myWordsFileName(code)), "<@WORDS>",
                       shown);
    }
    if (!l.progressKeptAs.empty()) return kept("progresso", l.progressKeptAs);
    return "";
}

// Only a reference to files is held, so that object must outlive this one.
MyWords::MyWords(engine::Files& files, SpecialKeys keys) : files_(files), keys_(std::move(keys)) {}

void MyWords::load() {
    for (const auto& code : languageCodes()) {
        MyWordsList& l = lists_[code];
        // Starting from a fresh list means a second load forgets progress not yet saved and the
        // names of files kept earlier.
        l = MyWordsList{};
        const std::string name = myWordsFileName(code);
        // A list linked from elsewhere is written beside the file it names: a write killed
        // there leaves its temporary there.
        files_.removeOrphanTemps(engine::Folder::Documents, name);
        files_.removeOrphanTemps(engine::Folder::Documents, myWordsProgressFileName(code));
        engine::ReadFailure failure = engine::ReadFailure::None;
        bool cut = false;
        const auto text =
            files_.readText(engine::Folder::Documents, name, &failure, kMaxListBytes, &cut);
        if (text) {
            ParsedWordList parsed = parseWordList(*text, keys_);
            l.words = std::move(parsed.words);
            l.keys = std::move(parsed.keys);
            l.skipped = std::move(parsed.skipped);
            if (parsed.notText) {
                l.listKept = KeptFile::Damaged;
                std::fprintf(stderr, "my words: %s is not UTF-8 text; none of it was read\n",
                             name.c_str());
            } else if (cut) {
                l.listKept = KeptFile::TooLarge;
                std::fprintf(stderr,
                             "my words: %s is longer than a list of %zu words can be; only "
                             "its first %zu bytes were read\n",
                             name.c_str(), kMaxMyWords, kMaxListBytes);
            } else if (!l.skipped.empty()) {
                // Unlike the two cases above, this one leaves the list writable; writeList moves
                // the file aside at the first change.
                l.listKept = KeptFile::Skipped;
            }
            // With 11 skipped lines, eight are logged one by one and the line after the loop
            // reports 3 more.
            for (std::size_t i = 0; i < l.skipped.size() && i < kLoggedSkips; ++i) {
                const auto& s = l.skipped[i];
                std::fprintf(stderr, "my words: %s line %d skipped (%s): \"%s\"\n", name.c_str(),
                             s.line, faultReason(s.fault), s.text.c_str());
            }
            if (l.skipped.size() > kLoggedSkips)
                std::fprintf(stderr, "my words: %s: %zu more lines skipped\n", name.c_str(),
                             l.skipped.size() - kLoggedSkips);
        } else if (failure == engine::ReadFailure::NotAFile) {
            // A folder or a device in its place: nothing to keep, nothing can be written.
            l.writable = false;
            std::fprintf(stderr, "my words: %s is not a file; the list cannot be changed\n",
                         name.c_str());
        } else if (failure != engine::ReadFailure::Missing) {
            // A missing file is the ordinary case of a player without a list and stays silent and
            // writable. Other read failures mean something is there that must not be overwritten.
            l.listKept = KeptFile::Damaged;
            std::fprintf(stderr, "my words: %s cannot be read\n", name.c_str());
        }
        // The list on disk cannot be what the editor holds: it must not be written over. One
        // with lines passed over is still the player's to mend, so it stays until a change.
        if (l.listKept == KeptFile::Damaged || l.listKept == KeptFile::TooLarge) l.writable = false;

        const std::string progressName = myWordsProgressFileName(code);
        failure = engine::ReadFailure::None;
        const auto progress =
            files_.readJson(engine::Folder::Documents, progressName, &failure, kMaxProgressBytes);
        // Has to follow the parsing of the list, whose keys the marks are matched to. Without a
        // readable file the null value gives zero counts and unsolved marks.
        progressFromJson(l, progress.value_or(nlohmann::json{}));
        // Valid JSON that is not an object, such as an array, counts as unreadable progress too.
        if (failure != engine::ReadFailure::Missing && (!progress || !progress->is_object())) {
            l.progressKept = true;
            std::fprintf(stderr, "my words: %s cannot be read as progress\n", progressName.c_str());
        }
        // Nothing to write until the player makes progress.
        written_[code] = progressToJson(l).dump();
    }
}

// A name in listKeptAs or progressKeptAs shows that a file has been dealt with, so a repeated call
// tries again only where a rename failed. Lists with merely skipped lines are left to writeList.
void MyWords::keepAside() {
    for (const auto& code : languageCodes()) {
        MyWordsList& l = list(code);
        const std::string name = myWordsFileName(code);
        if ((l.listKept == KeptFile::Damaged || l.listKept == KeptFile::TooLarge) &&
            l.listKeptAs.empty()) {
            if (const auto kept = files_.renameAside(engine::Folder::Documents, name, ".damaged")) {
                l.listKeptAs = *kept;
                // Must be set before writeList below, which refuses a list that is not writable.
                // Passing false there keeps the skipped lines available for importNote.
                l.writable = true;
                std::fprintf(stderr, "my words: %s kept as %s\n", name.c_str(), kept->c_str());
                // What could be read goes on as the list, so the next start has it too.
                if (!l.words.empty()) writeList(code, false);
            } else {
                std::fprintf(stderr, "my words: %s cannot be kept aside; the list stays as it is\n",
                             name.c_str());
            }
        }
        const std::string progressName = myWordsProgressFileName(code);
        if (l.progressKept && l.progressKeptAs.empty()) {
            if (const auto kept =
                    files_.renameAside(engine::Folder::Documents, progressName, ".damaged")) {
                // Having a name here is what lets writeProgress write again under the old file
                // name.
                l.progressKeptAs = *kept;
                std::fprintf(stderr, "my words: %s kept as %s\n", progressName.c_str(),
                             kept->c_str());
            } else {
                // Left in place and never written over: this run books no progress there.
                std::fprintf(stderr, "my words: %s cannot be kept aside; no progress is booked\n",
                             progressName.c_str());
            }
        }
    }
}

// An unknown code creates an empty, writable list. References stay valid while other languages are
// added, because map entries do not move.
MyWordsList& MyWords::list(const std::string& code) {
    return lists_[code];
}

// The word is appended before writing because writeList writes the list as it stands in memory; if
// that fails, the three vectors are each popped back. A failed progress write does not undo the
// word.
WordVerdict MyWords::add(const std::string& code, std::string_view raw) {
    MyWordsList& l = list(code);
    WordVerdict v = checkMyWord(raw, keys_, l.keys);
    if (!v.ok()) return v;
    l.words.push_back(v.word);
    l.keys.push_back(v.key);
    // The mark lands beside its word only while check is as long as words, which load ensures.
    l.check.push_back(0);
    if (!writeList(code)) {
        l.words.pop_back();
        l.keys.pop_back();
        l.check.pop_back();
        v.fault = WordFault::NotSaved;
        return v;
    }
    writeProgress(code);
    return v;
}

bool MyWords::remove(const std::string& code, std::size_t index) {
    MyWordsList& l = list(code);
    if (index >= l.words.size()) return false;
    const MyWordsList before = l;
    const auto at = static_cast<std::ptrdiff_t>(index);
    l.words.erase(l.words.begin() + at);
    l.keys.erase(l.keys.begin() + at);
    // The mark has a bounds test of its own because check could be shorter than words. The counts
    // of wins and losses stay, even when the word had been solved.
    if (index < l.check.size()) l.check.erase(l.check.begin() + at);
    if (!writeList(code)) {
        l = before;
        return false;
    }
    // The removed word's key drops out of the solved list with this write, so adding the word
    // again later starts it unsolved.
    writeProgress(code);
    return true;
}

// Comparing texts works because JSON objects keep their keys sorted and solved follows the list
// order: equal progress gives equal text.
void MyWords::saveProgress() {
    for (const auto& code : languageCodes())
        if (progressToJson(list(code)).dump() != written_[code]) writeProgress(code);
}

// Refuses first, then moves a file with skipped lines aside, then writes. False means the new list
// did not reach the disk, and add and remove take their change back.
bool MyWords::writeList(const std::string& code, bool clearSkipped) {
    const std::string name = myWordsFileName(code);
    MyWordsList& l = list(code);
    if (!l.writable) {
        // A list that is not writable while listKept is None comes from the case in load where a
        // folder or device holds the name.
        std::fprintf(stderr, "my words: %s is not written: %s\n", name.c_str(),
                     l.listKept == KeptFile::None ? "it is not a file"
                                                  : "the file in its place could not be kept");
        return false;
    }
    // The lines the import passed over are the player's: the file as written goes aside
    // before the first write, or nothing is written.
    if (l.listKept == KeptFile::Skipped && l.listKeptAs.empty()) {
        const auto kept = files_.renameAside(engine::Folder::Documents, name, ".damaged");
        if (!kept) {
            std::fprintf(stderr, "my words: %s cannot be kept aside; not written\n", name.c_str());
            return false;
        }
        // Storing the name makes the rename happen once. A second one at the next change would
        // move the game's own list aside.
        l.listKeptAs = *kept;
        std::fprintf(stderr, "my words: %s kept as %s\n", name.c_str(), kept->c_str());
    }
    std::string reason;
    const bool ok =
        files_.writeAtomic(engine::Folder::Documents, name, formatWordList(l.words), &reason);
    if (!ok) {
        std::fprintf(stderr, "my words: cannot write %s: %s\n", name.c_str(), reason.c_str());
        return false;
    }
    // The file now holds only the words shown; the note of the import stays until the
    // player's first change.
    if (clearSkipped) l.skipped.clear();
    return true;
}

// The remembered text changes only after a successful write, so after a failure saveProgress still
// sees a difference and tries again.
bool MyWords::writeProgress(const std::string& code) {
    const std::string text = progressToJson(list(code)).dump();
    const std::string name = myWordsProgressFileName(code);
    MyWordsList& l = list(code);
    if (l.progressKept && l.progressKeptAs.empty()) return false;  // still in place, kept
    std::string reason;
    const bool ok = files_.writeAtomic(engine::Folder::Documents, name, text, &reason);
    if (ok)
        written_[code] = text;
    else
        std::fprintf(stderr, "my words: cannot write %s: %s\n", name.c_str(), reason.c_str());
    return ok;
}

}  // namespace hangman
