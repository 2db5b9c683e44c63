#include "state/myWords.h"

#include <cstdio>
#include <set>

#include "engine/platform/files.h"
#include "engine/text/utf8.h"
#include "rules/contentCheck.h"
#include "rules/matchRules.h"

namespace hangman {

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

WordVerdict checkMyWord(std::string_view raw, const SpecialKeys& keys,
                        const std::vector<std::string>& takenKeys) {
    WordVerdict v;
    if (!engine::utf8::isValid(raw)) {
        v.fault = WordFault::BadText;
        return v;
    }
    v.word = tidyWord(raw);
    if (v.word.empty()) {
        v.fault = WordFault::Empty;
        return v;
    }
    int letters = 0;
    for (const auto& ch : engine::utf8::split(v.word)) {
        if (ch == " " || ch == "-") continue;
        if (!isWordLetter(ch)) {
            v.fault = WordFault::NotLetter;
            v.character = ch;
            return v;
        }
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
    v.key = joinKeyForm(foldWord(v.word, keys));
    for (const auto& taken : takenKeys)
        if (taken == v.key) {
            v.fault = WordFault::Duplicate;
            return v;
        }
    if (takenKeys.size() >= kMaxMyWords) v.fault = WordFault::Full;
    return v;
}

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
    }
    return "";
}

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
    }
    return "";
}

ParsedWordList parseWordList(std::string_view text, const SpecialKeys& keys) {
    ParsedWordList out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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
            out.skipped.push_back({number, v.fault, shown});
            continue;
        }
        out.words.push_back(v.word);
        out.keys.push_back(v.key);
    }
    return out;
}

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

nlohmann::json progressToJson(const MyWordsList& list) {
    nlohmann::json solved = nlohmann::json::array();
    for (std::size_t i = 0; i < list.keys.size() && i < list.check.size(); ++i)
        if (list.check[i] != 0) solved.push_back(list.keys[i]);
    return {{"solved", solved},
            {"acertos", list.statistic.acertos},
            {"erros", list.statistic.erros},
            {"textTrofeu", list.textTrofeu}};
}

void progressFromJson(MyWordsList& list, const nlohmann::json& value) {
    list.check.assign(list.words.size(), 0);
    if (!value.is_object()) return;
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
    for (std::size_t i = 0; i < list.keys.size(); ++i) list.check[i] = solved.count(list.keys[i]);
}

MyWords::MyWords(engine::Files& files, SpecialKeys keys) : files_(files), keys_(std::move(keys)) {}

void MyWords::load() {
    for (const auto& code : languageCodes()) {
        MyWordsList& l = lists_[code];
        l = MyWordsList{};
        const std::string name = myWordsFileName(code);
        if (const auto text = files_.readText(engine::Folder::Documents, name)) {
            ParsedWordList parsed = parseWordList(*text, keys_);
            l.words = std::move(parsed.words);
            l.keys = std::move(parsed.keys);
            l.skipped = std::move(parsed.skipped);
            for (const auto& s : l.skipped)
                std::fprintf(stderr, "my words: %s line %d skipped (%s): \"%s\"\n", name.c_str(),
                             s.line, faultReason(s.fault), s.text.c_str());
        }
        const auto progress =
            files_.readJson(engine::Folder::Documents, myWordsProgressFileName(code));
        progressFromJson(l, progress.value_or(nlohmann::json{}));
        // Nothing to write until the player makes progress.
        written_[code] = progressToJson(l).dump();
    }
}

MyWordsList& MyWords::list(const std::string& code) {
    return lists_[code];
}

WordVerdict MyWords::add(const std::string& code, std::string_view raw) {
    MyWordsList& l = list(code);
    WordVerdict v = checkMyWord(raw, keys_, l.keys);
    if (!v.ok()) return v;
    l.words.push_back(v.word);
    l.keys.push_back(v.key);
    l.check.push_back(0);
    writeList(code);
    writeProgress(code);
    return v;
}

bool MyWords::remove(const std::string& code, std::size_t index) {
    MyWordsList& l = list(code);
    if (index >= l.words.size()) return false;
    const auto at = static_cast<std::ptrdiff_t>(index);
    l.words.erase(l.words.begin() + at);
    l.keys.erase(l.keys.begin() + at);
    if (index < l.check.size()) l.check.erase(l.check.begin() + at);
    writeList(code);
    writeProgress(code);
    return true;
}

void MyWords::saveProgress() {
    for (const auto& code : languageCodes())
        if (progressToJson(list(code)).dump() != written_[code]) writeProgress(code);
}

bool MyWords::writeList(const std::string& code) {
    const std::string name = myWordsFileName(code);
    const bool ok =
        files_.writeAtomic(engine::Folder::Documents, name, formatWordList(list(code).words));
    if (!ok) std::fprintf(stderr, "my words: cannot write %s\n", name.c_str());
    list(code).skipped.clear();  // the file now holds only the words shown
    return ok;
}

bool MyWords::writeProgress(const std::string& code) {
    const std::string text = progressToJson(list(code)).dump();
    const std::string name = myWordsProgressFileName(code);
    const bool ok = files_.writeAtomic(engine::Folder::Documents, name, text);
    if (ok)
        written_[code] = text;
    else
        std::fprintf(stderr, "my words: cannot write %s\n", name.c_str());
    return ok;
}

}  // namespace hangman
