/*
 * Loads a page over Net and reduces its HTML to plain text for display. The converter makes one
 * forward pass: tags turn into line breaks or vanish, entities are decoded, and everything goes
 * through a builder that collapses white space. WebViewFetch keeps at most one request; a new load
 * or destruction cancels the previous one, and the display callback runs from the Net's poll.
 */
#include "engine/platform/webview.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/text/utf8.h"

namespace engine {

namespace {

// Needs at <= text.size(), or the subtraction wraps around, and a prefix already in lowercase.
bool iStartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    }
    return true;
}

std::size_t iFind(std::string_view text, std::string_view needle, std::size_t from) {
    // This bound keeps the rule iStartsWith relies on; a start too near the end simply finds
    // nothing.
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
        if (iStartsWith(text, at, needle)) return at;
    }
    return std::string_view::npos;
}

// Line asks the builder for one newline, Blank for two (an empty line between), and None lets a
// tag such as b or span vanish without splitting its text.
enum class Break { None, Line, Blank };

// br forces a line break; line tags start a fresh line; the others stand apart as blocks.
Break breakOf(std::string_view name) {
    static constexpr std::array<std::string_view, 8> kLines = {"dd", "div", "dt",    "li",
                                                               "td", "th",  "title", "tr"};
    static constexpr std::array<std::string_view, 22> kBlocks = {
        "address", "article", "aside", "blockquote", "dl",      "footer", "form", "h1",
        "h2",      "h3",      "h4",    "h5",         "h6",      "header", "hr",   "main",
        "nav",     "ol",      "p",     "pre",        "section", "ul"};
    if (std::find(kLines.begin(), kLines.end(), name) != kLines.end()) return Break::Line;
    if (std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end()) return Break::Blank;
    return Break::None;
}

struct NamedEntity {
    std::string_view name;
    char32_t codePoint;
};

// The basics plus the accented letters of the Latin languages; the capitalised name of a
// lowercase letter entity is its capital (Eacute, Ccedil ...).
constexpr std::array<NamedEntity, 45> kEntities = {{
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},     {"apos", '\''},
    {"nbsp", ' '},     {"copy", 0xA9},    {"reg", 0xAE},      {"laquo", 0xAB},   {"raquo", 0xBB},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"euro", 0x20AC},   {"ordf", 0xAA},    {"ordm", 0xBA},
    {"iexcl", 0xA1},   {"iquest", 0xBF},  {"agrave", 0xE0},   {"aacute", 0xE1},  {"acirc", 0xE2},
    {"atilde", 0xE3},  {"auml", 0xE4},    {"ccedil", 0xE7},   {"egrave", 0xE8},  {"eacute", 0xE9},
    {"ecirc", 0xEA},   {"euml", 0xEB},    {"igrave", 0xEC},   {"iacute", 0xED},  {"icirc", 0xEE},
    {"iuml", 0xEF},    {"ntilde", 0xF1},  {"ograve", 0xF2},   {"oacute", 0xF3},  {"ocirc", 0xF4},
    {"otilde", 0xF5},  {"ouml", 0xF6},    {"ugrave", 0xF9},   {"uacute", 0xFA},  {"uuml", 0xFC},
}};

// The entity at text[at] == '&': its code point and length, or 0 when it is none.
char32_t decodeEntity(std::string_view text, std::size_t at, std::size_t& length) {
    // Entities are short: looking further for the ';' would make a page of '&' quadratic.
    constexpr std::size_t kLongestEntity = 12;
    // The window is '&' plus 12 characters, the ';' included, so a name has at most 11. Position 1
    // means "&;", refused so that name.front() below has a character to read.
    const std::size_t semicolon = text.substr(at, kLongestEntity + 1).find(';');
    if (semicolon == std::string_view::npos || semicolon == 1) return 0;
    const std::size_t end = at + semicolon;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    // Set before the entity is known to be valid, so callers may use it only when the result is
    // not 0.
    length = end - at + 1;
    if (name.front() == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty()) return 0;
        char* stop = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        // The number must reach the end of the digits: "&#x41;" gives 65, while "&#12z;" is no
        // entity and stays as text.
        if (*stop != '\0' || value == 0) return 0;
        return value > 0x10FFFF ? utf8::kReplacement : static_cast<char32_t>(value);
    }
    for (const auto& entity : kEntities) {
        if (name == entity.name) return entity.codePoint;
        const bool letter = entity.codePoint >= 0xE0 && entity.codePoint <= 0xFE;
        // Only the first letter may differ in case: "Eacute" matches eacute, 0xE9, and yields
        // 0xC9. "EACUTE" matches nothing.
        if (letter && name.size() == entity.name.size() &&
            name[0] == std::toupper(static_cast<unsigned char>(entity.name[0])) &&
            name.substr(1) == entity.name.substr(1)) {
            return entity.codePoint - 0x20;  // Latin-1 capitals sit 0x20 below
        }
    }
    return 0;
}

// Collects the output with white space collapsed. A space is only remembered until a visible
// character follows, so it can span several text() calls yet never lands at the start or end of a
// line.
class TextBuilder {
public:
    void text(std::string_view piece) {
        for (const char c : piece) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                space_ = true;
                continue;
            }
            // "a " followed by " b" in a second call gives "a b"; after a newline the space is
            // dropped.
            if (space_ && !out_.empty() && out_.back() != '\n') out_ += ' ';
            space_ = false;
            out_ += c;
        }
    }

    // Ends the current line with at least `lines` line breaks (1 or 2); force adds one
    // more break even at a line start (br), still at most one blank line in a row.
    void lineBreak(std::size_t lines, bool force = false) {
        while (!out_.empty() && out_.back() == ' ') out_.pop_back();
        space_ = false;
        // Blocks at the top of a page therefore add no empty lines.
        if (out_.empty()) return;
        // Counts the newlines already at the end, so neighbouring tags share them: "</p><p>" gives
        // two, not four.
        std::size_t newlines = out_.size() - out_.find_last_not_of('\n') - 1;
        // Here the passed count is ignored. After "a", the first br makes one newline, the second
        // two, and a third adds nothing.
        if (force) lines = std::min<std::size_t>(newlines + 1, 2);
        for (; newlines < lines; ++newlines) out_ += '\n';
    }

    std::size_t size() const { return out_.size(); }

    std::string finish() {
        while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' ')) out_.pop_back();
        // Moves the member out instead of copying it, so the builder is spent afterwards.
        return std::move(out_);
    }

private:
    std::string out_;
    bool space_ = false;
};

}  // namespace

std::string markupToText(std::string_view html, std::size_t maxBytes) {
    TextBuilder builder;
    std::size_t at = 0;
    // Each pass moves at forward. The size is checked only between pieces, so one long piece can
    // overshoot maxBytes; the cut at the end handles that.
    while (at < html.size() && builder.size() < maxBytes) {
        const char c = html[at];
        if (c == '<') {
            if (html.compare(at, 4, "<!--") == 0) {
                const std::size_t end = html.find("-->", at + 4);
                // An unclosed comment swallows the rest of the page.
                at = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            std::size_t nameStart = at + 1;
            if (nameStart < html.size() && html[nameStart] == '/') ++nameStart;
            std::size_t nameEnd = nameStart;
            while (nameEnd < html.size() &&
                   std::isalnum(static_cast<unsigned char>(html[nameEnd]))) {
                ++nameEnd;
            }
            // Declarations such as "<!DOCTYPE" and "<?xml" also have no name here, but they go on
            // to be skipped as tags; "a < b" keeps its sign.
            if (nameEnd == nameStart && html.compare(at, 2, "<!") != 0 &&
                html.compare(at, 2, "<?") != 0) {
                builder.text("<");  // a lone '<' in the text
                ++at;
                continue;
            }
            std::string name(html.substr(nameStart, nameEnd - nameStart));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            // The tag ends at the first '>' outside a quoted attribute.
            char quote = 0;
            // In <a title="x>y"> the first '>' is inside quotes and is passed over. A quote that
            // never closes runs to the end of the page.
            std::size_t end = nameEnd;
            for (; end < html.size(); ++end) {
                if (quote) {
                    if (html[end] == quote) quote = 0;
                } else if (html[end] == '"' || html[end] == '\'') {
                    quote = html[end];
                } else if (html[end] == '>') {
                    break;
                }
            }
            at = end == html.size() ? end : end + 1;
            // The character before the name is either '<' or '/', so this index is valid.
            const bool closing = html[nameStart - 1] == '/';
            if (!closing && (name == "script" || name == "style")) {
                // Script and style contents are not markup, so the scan jumps to the matching end
                // tag in either case. Without one, the rest of the page is dropped.
                const std::size_t close = iFind(html, "</" + name, at);
                if (close == std::string_view::npos) break;
                const std::size_t closeEnd = html.find('>', close);
                at = closeEnd == std::string_view::npos ? html.size() : closeEnd + 1;
                continue;
            }
            if (name == "br") {
                builder.lineBreak(1, true);
            } else if (const Break kind = breakOf(name); kind != Break::None) {
                // Opening and closing tags both get here, so text after a closing block is
                // separated too.
                builder.lineBreak(kind == Break::Line ? 1 : 2);
            }
            continue;
        }
        if (c == '&') {
            std::size_t length = 0;
            // Text that is no entity, as in "AT&T", falls through and is kept as written.
            if (const char32_t cp = decodeEntity(html, at, length)) {
                builder.text(utf8::encode(cp));
                at += length;
                continue;
            }
        }
        // Starting at at + 1 steps over an '&' that did not decode; searching from at would find
        // it again and loop forever.
        const std::size_t next = html.find_first_of("<&", at + 1);
        const std::size_t stop = next == std::string_view::npos ? html.size() : next;
        builder.text(html.substr(at, stop - at));
        at = stop;
    }
    std::string text = builder.finish();
    if (text.size() > maxBytes) {
        // Cut at a character boundary: never half of a UTF-8 sequence.
        std::size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // The first dropped byte must not be a continuation byte: with a limit of 1, a two-byte
        // letter is cut to nothing.
        text.resize(cut);
    }
    return text;
}

// The Net is held by reference and must outlive this object, whose destructor still uses it.
WebViewFetch::WebViewFetch(Net& net, Display display) : net_(net), display_(std::move(display)) {}

WebViewFetch::~WebViewFetch() {
    // The pending callback captures this, so it must not run once the object is gone.
    cancel();
}

void WebViewFetch::load(std::string_view address, const HttpOptions& options) {
    cancel();
    // The address is copied because the caller's view may be gone by the time the reply comes. Net
    // never calls back from inside get(), so request_ holds the new id before the callback can
    // clear it.
    request_ = net_.get(address, options, [this, page = std::string(address)](const HttpResult& r) {
        // Cleared before display_ runs, so a display that starts another load does not cancel the
        // request being delivered, and the new id is not overwritten.
        request_ = 0;
        WebPage result;
        result.ok = r.ok;
        result.address = page;
        result.error = r.error;
        // A failed load leaves the text unset and carries the error instead.
        if (r.ok) result.text = markupToText(r.body);
        if (display_) display_(result);
    });
}

void WebViewFetch::cancel() {
    // 0 stands for no request, which makes repeated calls harmless.
    if (request_ != 0) net_.cancel(request_);
    request_ = 0;
}

}  // namespace engine
