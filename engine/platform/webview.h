#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/net.h"

namespace engine {

// Readable text of an HTML page: scripts, styles and comments dropped, block tags (p, div,
// br, li, h1-h6, tr ...) become line breaks, entities decoded (named basics and numeric),
// runs of spaces folded, at most one blank line in a row. At most maxBytes of text come out
// (cut at a character boundary): more would only cost time, nobody reads that far.
inline constexpr std::size_t kMaxPageText = 256 * 1024;
std::string markupToText(std::string_view html, std::size_t maxBytes = kMaxPageText);

struct WebPage {
    bool ok = false;
    std::string address;
    std::string text;  // the page as readable text
    std::string error;
};

// The fetching half of the web view: gets a page through Net and hands its text to the
// display. Destroying it (or load() again) drops a reply still on its way.
class WebViewFetch {
public:
    using Display = std::function<void(const WebPage&)>;

    WebViewFetch(Net& net, Display display);
    ~WebViewFetch();
    WebViewFetch(const WebViewFetch&) = delete;
    WebViewFetch& operator=(const WebViewFetch&) = delete;

    void load(std::string_view address, const HttpOptions& options = {});
    void cancel();
    bool loading() const { return request_ != 0; }

private:
    Net& net_;
    Display display_;
    RequestId request_ = 0;
};

}  // namespace engine
