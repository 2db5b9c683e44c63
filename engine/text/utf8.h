#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text by character, not by byte. Invalid UTF-8 never fails: each bad byte counts as one
// character and reads as U+FFFD, so lengths and indexes stay consistent across calls.
namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

std::size_t length(std::string_view text);

// Characters [start, start + count), 0-based; clamps to the text.
std::string substr(std::string_view text, std::size_t start,
                   std::size_t count = std::string_view::npos);

// Whole-Unicode case mapping (é <-> É, ç <-> Ç, ñ <-> Ñ ...); bad bytes become U+FFFD.
std::string upper(std::string_view text);
std::string lower(std::string_view text);

// Code point of the character at a 0-based character index; 0 past the end.
char32_t codePoint(std::string_view text, std::size_t index = 0);

// UTF-8 of one code point; U+FFFD for values outside Unicode or surrogates.
std::string encode(char32_t codePoint);

// One string per character (a bad byte is its own one-byte entry, as it was).
std::vector<std::string> split(std::string_view text);

bool isValid(std::string_view text);

// At most maxChars characters: a longer text keeps maxChars - 1 and ends with "…". Cut
// between characters, never inside one.
std::string ellipsize(std::string_view text, std::size_t maxChars);

}  // namespace engine::utf8
