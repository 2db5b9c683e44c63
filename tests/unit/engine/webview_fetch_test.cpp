/*
 * Checks how HTML is reduced to the text a reader would see, and how that text is limited. The
 * table covers blocks, entities, skipped content and malformed markup; the later tests use large
 * or repetitive input to check the size limit and the search for the end of an entity.
 */
#include <gtest/gtest.h>

#include "engine/platform/webview.h"

namespace {

TEST(MarkupToText, KeepsTheReadableText) {
    struct Case {
        const char* html;
        const char* text;
    };
    // A paragraph border gives a blank line, while br, cells and list items give one line break.
    // Breaks do not pile up: three br in a row still leave a single blank line. Entities that are
    // not understood, such as &unknown; and &#0;, stay as typed.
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

TEST(MarkupToText, LongPagesAreCutAtACharacterBoundary) {
    std::string page;
    while (page.size() < 2 * engine::kMaxPageText) page += "<p>ação &amp; mais</p>";
    const std::string text = engine::markupToText(page);
    EXPECT_LE(text.size(), engine::kMaxPageText);
    // The lower bound makes sure the cut drops only a few bytes at the limit, not a whole
    // paragraph or more.
    EXPECT_GT(text.size(), engine::kMaxPageText - 32);
    EXPECT_EQ(engine::markupToText(std::string(1 << 20, 'x')).size(), engine::kMaxPageText);
    // The cut never splits "ç" or "ã": the text stays valid UTF-8.
    for (std::size_t limit = 1; limit < 12; ++limit) {
        const std::string cut = engine::markupToText("ação", limit);
        EXPECT_LE(cut.size(), limit);
        EXPECT_EQ(cut, std::string("ação").substr(0, cut.size()));
        // A byte of the form 110xxxxx opens a two-byte character, so it must not come last. With
        // limit 2, "ação" has to give just "a", since "ç" would need bytes 2 and 3. The limits
        // start at 1, where "a" fits, so back() has a byte to read.
        EXPECT_NE(static_cast<unsigned char>(cut.back()) & 0xE0, 0xC0) << limit;
    }
}

TEST(MarkupToText, AnEntityNeverLooksFarForItsEnd) {
    // The ';' of a run of '&' lies far away: none of them is an entity.
    const std::string ampersands(1000, '&');
    EXPECT_EQ(engine::markupToText(ampersands + ";"), ampersands + ";");
    // Two entities side by side are decoded, while the unknown twelve-letter name keeps its '&'
    // and ';'.
    EXPECT_EQ(engine::markupToText("&eacute;&#x20AC;&abcdefghijkl;x"), "é€&abcdefghijkl;x");
}

}  // namespace
