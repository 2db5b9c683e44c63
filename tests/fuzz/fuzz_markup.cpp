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

namespace {

// No pictures: the view measures through its own callback.
class NoResources : public engine::Resources {
public:
    const engine::Texture* texture(const std::string&) override { return nullptr; }
    std::unique_ptr<engine::Texture> renderText(const std::string&,
                                                const engine::TextStyle&) override {
        return nullptr;
    }
    const engine::Texture* filtered(const engine::Texture&, const engine::Filter&) override {
        return nullptr;
    }
    std::size_t textureBytes() const override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::string text = engine::markupToText(html);
    if (text.size() > engine::kMaxPageText) __builtin_trap();
    static NoResources resources;
    engine::Group parent;
    engine::WebViewView view(parent, resources, {0, 0, 540, 590}, {}, [](const std::string& s) {
        return 9.0f * static_cast<float>(s.size());
    });
    view.setText(text);
    view.scrollBy(1e6f);
    (void)engine::utf8::length(text);
    return 0;
}
