#pragma once

#include <string>
#include <vector>

#include "rules/letterTable.h"
#include "state/content.h"

namespace hangman {

struct LanguageCount {
    std::string code;
    int categories = 0;
    int words = 0;
};

struct ContentReport {
    std::vector<LanguageCount> counts;
    std::vector<std::string> problems;  // each names the file, and the category and word
    bool ok() const { return problems.empty(); }
};

// Checks the shipped content with the game's own readers and fold: files present and valid,
// words short enough and made of letters, spaces and hyphens that fold to the 26 keys, no
// duplicates or empty categories, every screen text present in all five tables.
ContentReport checkContent(const TextReader& reader);

// The word rules the content is held to, shared with the player's own words.
inline constexpr std::size_t kMaxWordLength = 20;  // the slot row of the match
// A character that has an upper and a lower case.
bool isWordLetter(const std::string& ch);
// A letter the keyboard can reveal: it folds to one of the keys A-Z.
bool foldsToKey(const std::string& ch, const SpecialKeys& keys);

// The section and key pairs the screens read ("gameFinish/mensagem/3" for numbered texts).
const std::vector<std::string>& requiredTextKeys();

}  // namespace hangman
