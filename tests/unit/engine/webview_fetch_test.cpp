#include <gtest/gtest.h>

#include "engine/platform/webview.h"

namespace {

TEST(MarkupToText, KeepsTheReadableText) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"plain   text\n  here", "plain text here"},
        {"<p>One</p><p>Two</p>", "One\n\nTwo"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"a<br><br><br>b", "a\n\nb"},
        {"<table><tr><td>1</td><td>2</td></tr></table>", "1\n2"},
        {"<ul><li>x</li><li>y</li></ul>", "x\ny"},
        {"<h1>Title</h1>\n\n\n<div><div><p>Body</p></div></div>", "Title\n\nBody"},
        {"<b>bold</b> and <a href=\"x>y\">link</a>", "bold and link"},
        {"<script>var a = '<p>';</script>kept<STYLE>p { }</STYLE>", "kept"},
        {"before<!-- <p>hidden</p> -->after", "beforeafter"},
        {"<!DOCTYPE html><html><head><title>T</title></head><body>B</body></html>", "T\nB"},
        {"&amp; &lt;tag&gt; &quot;q&quot; &#39;s&#39; caf&eacute; &Ccedil;a &#x20AC;5",
         "& <tag> \"q\" 's' café Ça €5"},
        {"a&nbsp;b &unknown; &#0; & alone", "a b &unknown; &#0; & alone"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<p>unclosed <script>never ends", "unclosed"},
        {"Política de privacidade: ação", "Política de privacidade: ação"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::markupToText(c.html), c.text) << c.html;
}

}  // namespace
