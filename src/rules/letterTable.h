#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "state/content.h"

namespace hangman {

// Accented letters that fold to one plain key. `lower[i]` and `upper[i]` are the same letter.
struct SpecialGroup {
    std::vector<std::string> lower;
    std::vector<std::string> upper;
    std::string base;  // "a", "c", "e", "i", "n", "o" or "u"
};

struct SpecialKeys {
    std::vector<SpecialGroup> groups;

    nlohmann::json toJson() const;  // {lower, upper, char} as SpecialKeys.json holds it
    static SpecialKeys fromJson(const nlohmann::json& value);
};

// Gathers the letters of words one at a time, so start-up can feed it while it reads the
// lists for their counts and the table needs no second pass over the files.
class LetterCollector {
public:
    void add(std::string_view word);
    SpecialKeys build() const;
    // The letters collected so far, and the same put back (a summary kept between starts).
    const std::vector<char32_t>& letters() const { return seen_; }
    void setLetters(std::vector<char32_t> letters);

private:
    std::vector<char32_t> seen_;  // sorted, each code point once
};

// Builds the table from every character of every word of the given languages: each accented
// letter joins the group of the plain letter it is a form of, whatever other letters occur.
SpecialKeys buildSpecialKeys(const TextReader& reader, const std::vector<std::string>& codes);

// Same, from words already in memory (the content check and tests use it).
SpecialKeys buildSpecialKeys(const std::vector<std::string>& words);

// The key letter of one character: a member of a group gives its base letter, upper-cased;
// a-z are upper-cased; anything else comes back unchanged.
std::string foldCharacter(std::string_view character, const SpecialKeys& keys);

// The key letters of a whole word, one entry per character.
std::vector<std::string> foldWord(std::string_view word, const SpecialKeys& keys);

}  // namespace hangman
