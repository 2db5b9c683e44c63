// A privacy page as the web view turns it into text and wraps it into lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/display/group.h"
#include "engine/display/resources.h"
#include "engine/platform/webview.h"
#include "engine/platform/webview_view.h"
#include "engine/text/utf8.h"
#include "support/fake_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::string text = engine::markupToText(html);
    if (text.size() > engine::kMaxPageText) __builtin_trap();
    // No pictures: the view measures through its own callback.
    static testsupport::FakeResources resources(testsupport::FakeResources::Texts::None,
                                                testsupport::FakeResources::Pictures::None);
    engine::Group parent;
    engine::WebViewView view(parent, resources, {0, 0, 540, 590}, {}, [](const std::string& s) {
        return 9.0f * static_cast<float>(s.size());
    });
    view.setText(text);
    view.scrollBy(1e6f);
    (void)engine::utf8::length(text);
    return 0;
}
