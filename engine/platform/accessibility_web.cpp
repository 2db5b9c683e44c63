#include <emscripten.h>

#include <string>

#include "engine/platform/browser.h"

// The page's accessible layer lives in web/a11y.js (window.qhA11y); a page without it (an
// older offline copy) simply has none.
EM_JS(void, qh_publish_accessible, (const char* kind, const char* text), {
    // globalThis: under node (the unit tests) there is no window.
    const layer = globalThis.qhA11y;
    if (layer) layer.publish(UTF8ToString(kind), UTF8ToString(text));
});

EM_JS(int, qh_prefers_reduced_motion, (), {
    const g = globalThis;
    // One query kept: it follows the setting as it changes, and reading it costs nothing.
    if (!g.qhMotionQuery && g.matchMedia)
        g.qhMotionQuery = g.matchMedia("(prefers-reduced-motion: reduce)");
    return g.qhMotionQuery && g.qhMotionQuery.matches ? 1 : 0;
});

namespace engine::browser {

void publishAccessible(const char* kind, const std::string& text) {
    qh_publish_accessible(kind, text.c_str());
}

bool prefersReducedMotion() {
    return qh_prefers_reduced_motion() != 0;
}

}  // namespace engine::browser
