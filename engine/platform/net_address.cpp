/*
 * Turns free text into a piece fit for an address, and decides from its text alone which addresses
 * may be fetched. Both functions keep no state.
 */
#include <algorithm>
#include <cctype>

#include "engine/platform/net.h"

// The address rules both HTTP backends (curl, the browser's fetch) share.
namespace engine {

namespace {

constexpr std::size_t kMaxUrl = 8192;

}  // namespace

std::string Net::urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case: each byte becomes three characters.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // Works per byte, high half first: a two-byte letter such as C3 A9 becomes %C3%A9.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

bool Net::isFetchable(std::string_view url) {
    if (url.size() > kMaxUrl) return false;
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
        return false;
    }
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace engine
