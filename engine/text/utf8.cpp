/*
 * Handles UTF-8 text by character, with utf8proc doing the decoding, encoding and case mapping.
 * next() decodes the character at the front, and forEach() repeats it over the text for the
 * functions that count, cut, map or split. ellipsize() calls next() itself because it needs byte
 * offsets, and isValid() goes straight to utf8proc. Nothing is kept between calls, so finding a
 * character by index walks from the front of the text again.
 */
#include "engine/text/utf8.h"

#include <utf8proc.h>

namespace engine::utf8 {

namespace {

struct Step {
    char32_t codePoint;
    std::size_t bytes;  // at least 1, so a walk always moves on
};

// One character at the front of text; a bad sequence is one byte of U+FFFD.
Step next(std::string_view text) {
    utf8proc_int32_t cp = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                    static_cast<utf8proc_ssize_t>(text.size()), &cp);
    // utf8proc returns a negative code for a bad sequence and 0 for no input; both become a
    // one-byte step.
    if (n <= 0) return {kReplacement, 1};
    return {static_cast<char32_t>(cp), static_cast<std::size_t>(n)};
}

// fn returns false to end the walk early. It gets the original bytes beside the decoded step, so
// callers can copy a bad byte unchanged.
template <typename Fn>
void forEach(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const Step step = next(text);
        if (!fn(step, text.substr(0, step.bytes))) return;
        text.remove_prefix(step.bytes);
    }
}

template <typename Map>
std::string mapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    forEach(text, [&](const Step& step, std::string_view) {
        // The result can outgrow the reserved size: one bad byte becomes the three bytes of
        // U+FFFD.
        out += encode(static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(step.codePoint))));
        return true;
    });
    return out;
}

}  // namespace

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    forEach(text, [&](const Step&, std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string substr(std::string_view text, std::size_t start, std::size_t count) {
    std::string out;
    std::size_t index = 0;
    forEach(text, [&](const Step&, std::string_view bytes) {
        if (index >= start) {
            // Tested before appending, so a count of 0 yields nothing. For "añb" from 1 with count
            // 1, "a" is skipped, both bytes of "ñ" are copied, and the walk stops at "b".
            if (count == 0) return false;
            out += bytes;
            // npos means no limit, so it is not counted down.
            if (count != std::string_view::npos) --count;
        }
        ++index;
        return true;
    });
    return out;
}

std::string upper(std::string_view text) {
    return mapCase(text, utf8proc_toupper);
}
std::string lower(std::string_view text) {
    return mapCase(text, utf8proc_tolower);
}

char32_t codePoint(std::string_view text, std::size_t index) {
    char32_t found = 0;
    std::size_t at = 0;
    forEach(text, [&](const Step& step, std::string_view) {
        if (at++ < index) return true;
        found = step.codePoint;
        return false;
    });
    return found;
}

std::string encode(char32_t cp) {
    // Replaced before encoding, so n is 1 to 4 and fits the buffer.
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(cp))) cp = kReplacement;
    utf8proc_uint8_t buffer[4];
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buffer);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> out;
    forEach(text, [&](const Step&, std::string_view bytes) {
        out.emplace_back(bytes);
        return true;
    });
    return out;
}

// Does not use next(), whose U+FFFD could be either a bad byte or a properly encoded U+FFFD, which
// is valid.
bool isValid(std::string_view text) {
    while (!text.empty()) {
        utf8proc_int32_t cp = 0;
        const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                        static_cast<utf8proc_ssize_t>(text.size()), &cp);
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string ellipsize(std::string_view text, std::size_t maxChars) {
    if (maxChars == 0) return {};
    std::size_t chars = 0;
    std::size_t keepBytes = 0;  // bytes of the first maxChars - 1 characters
    std::size_t at = 0;
    while (at < text.size()) {
        // The cut is noted before it is known to be needed. With "abcde" and maxChars 3, keepBytes
        // becomes 2, and the fourth character proves the text too long, giving "ab…"; "abc" ends
        // the loop first and comes back whole.
        if (chars == maxChars - 1) keepBytes = at;
        if (chars == maxChars) return std::string(text.substr(0, keepBytes)) + "\xE2\x80\xA6";
        at += next(text.substr(at)).bytes;
        ++chars;
    }
    return std::string(text);
}

}  // namespace engine::utf8
