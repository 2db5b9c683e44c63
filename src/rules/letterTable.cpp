/*
 * Works out which accented letters the words contain and groups them under the plain key that
 * types them. Words are lower-cased and reduced to a sorted set of code points without repeats, by
 * LetterCollector one word at a time or by buildSpecialKeys in one go; groupsOf then turns the set
 * into groups. foldCharacter and foldWord use those groups to map text to keys, so groups built
 * before a word was added may not know its letters.
 */
#include "rules/letterTable.h"

#include <algorithm>
#include <set>

#include "engine/text/utf8.h"

namespace hangman {

namespace {

struct Range {
    char32_t first;
    char32_t last;
    char32_t skip;  // a code point inside the range that is no letter (÷), or 0
    const char* base;
};

// Latin-1 letters by the plain key they are typed with.
constexpr Range kRanges[] = {
    {224, 230, 0, "a"}, {231, 231, 0, "c"},   {232, 235, 0, "e"}, {236, 239, 0, "i"},
    {241, 241, 0, "n"}, {242, 248, 247, "o"}, {249, 252, 0, "u"},
};

bool collectable(char32_t cp) {
    // Drops 65 to 122, which holds A-Z and a-z. Digits get through here but fall in no range, so
    // groupsOf leaves them out.
    return (cp < 65 || cp > 122) && cp != U' ' && cp != U'-';
}

SpecialKeys groupsOf(const std::set<char32_t>& collected) {
    SpecialKeys keys;
    for (const auto& range : kRanges) {
        SpecialGroup group;
        group.base = range.base;
        // The set is walked in rising order and both lists grow together, so the same index is the
        // same letter in lower and upper case.
        for (char32_t cp : collected) {
            if (cp < range.first || cp > range.last || cp == range.skip) continue;
            group.lower.push_back(engine::utf8::encode(cp));
            group.upper.push_back(engine::utf8::upper(engine::utf8::encode(cp)));
        }
        if (!group.lower.empty()) keys.groups.push_back(std::move(group));
    }
    return keys;
}

void collectWord(std::string_view word, std::set<char32_t>& collected) {
    // Lower case comes first because kRanges lists only lower-case code points: É (201) is
    // collected as é (233).
    for (const auto& ch : engine::utf8::split(engine::utf8::lower(word))) {
        const char32_t cp = engine::utf8::codePoint(ch);
        if (collectable(cp)) collected.insert(cp);
    }
}

}  // namespace

void LetterCollector::add(std::string_view word) {
    std::set<char32_t> one;
    collectWord(word, one);
    for (char32_t cp : one) {
        // Inserting at this spot keeps seen_ sorted and free of repeats, which the binary search
        // itself relies on.
        auto it = std::lower_bound(seen_.begin(), seen_.end(), cp);
        if (it == seen_.end() || *it != cp) seen_.insert(it, cp);
    }
}

void LetterCollector::setLetters(std::vector<char32_t> letters) {
    // unique removes only equal neighbours, so the sort must come first.
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    seen_ = std::move(letters);
}

SpecialKeys LetterCollector::build() const {
    return groupsOf(std::set<char32_t>(seen_.begin(), seen_.end()));
}

nlohmann::json SpecialKeys::toJson() const {
    nlohmann::json lower = nlohmann::json::array();
    nlohmann::json upper = nlohmann::json::array();
    nlohmann::json chars = nlohmann::json::array();
    for (const auto& g : groups) {
        lower.push_back(g.lower);
        upper.push_back(g.upper);
        chars.push_back(g.base);
    }
    return {{"lower", lower}, {"upper", upper}, {"char", chars}};
}

SpecialKeys SpecialKeys::fromJson(const nlohmann::json& value) {
    SpecialKeys keys;
    if (!value.is_object()) return keys;
    const auto lower = value.value("lower", nlohmann::json::array());
    const auto upper = value.value("upper", nlohmann::json::array());
    const auto chars = value.value("char", nlohmann::json::array());
    if (!lower.is_array() || !upper.is_array() || !chars.is_array()) return keys;
    // Stops at the shorter of lower and char; a missing upper list costs only the capitals of that
    // group.
    for (std::size_t i = 0; i < lower.size() && i < chars.size(); ++i) {
        SpecialGroup g;
        if (chars[i].is_string()) g.base = chars[i];
        if (lower[i].is_array())
            for (const auto& l : lower[i])
                if (l.is_string()) g.lower.push_back(l);
        if (i < upper.size() && upper[i].is_array())
            for (const auto& u : upper[i])
                if (u.is_string()) g.upper.push_back(u);
        keys.groups.push_back(std::move(g));
    }
    return keys;
}

SpecialKeys buildSpecialKeys(const std::vector<std::string>& words) {
    std::set<char32_t> collected;
    for (const auto& w : words) collectWord(w, collected);
    return groupsOf(collected);
}

SpecialKeys buildSpecialKeys(const TextReader& reader, const std::vector<std::string>& codes) {
    std::set<char32_t> collected;
    for (const auto& code : codes)
        for (const auto& category : loadCategoryIndex(reader, code))
            for (const auto& word : loadWordList(reader, code, category.file))
                collectWord(word, collected);
    return groupsOf(collected);
}

std::string foldCharacter(std::string_view character, const SpecialKeys& keys) {
    std::string c(character);
    bool folded = false;
    // The flag makes the first hit final, so the base just written isn't looked up again. Lower
    // lists are tried in all groups before the upper ones; a character in none, such as a space,
    // comes back unchanged.
    for (const auto& g : keys.groups)
        if (!folded && std::find(g.lower.begin(), g.lower.end(), c) != g.lower.end()) {
            c = g.base;
            folded = true;
        }
    for (const auto& g : keys.groups)
        if (!folded && std::find(g.upper.begin(), g.upper.end(), c) != g.upper.end()) {
            c = g.base;
            folded = true;
        }
    if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') c[0] = static_cast<char>(c[0] - 'a' + 'A');
    return c;
}

std::vector<std::string> foldWord(std::string_view word, const SpecialKeys& keys) {
    std::vector<std::string> out;
    // One entry per character, so an index in the result is the same index in the split word.
    for (const auto& ch : engine::utf8::split(word)) out.push_back(foldCharacter(ch, keys));
    return out;
}

}  // namespace hangman
