#include <emscripten.h>

#include "engine/platform/browser.h"

// The page (web/index.html) defines Module.qh*: the file system sync, the download link and
// the quit message live there, next to the rest of the page.
namespace engine::browser {

void persistDocuments() {
    EM_ASM({
        if (Module.qhPersist) Module.qhPersist();
    });
}

bool openAddress(const std::string& address) {
    return EM_ASM_INT(
               {
                   const w = window.open(UTF8ToString($0), "_blank");
                   if (w) w.opener = null;  // the store page gets no hold on the game
                   return w ? 1 : 0;
               },
               address.c_str()) != 0;
}

void offerDownload(const std::string& path) {
    EM_ASM(
        {
            if (Module.qhDownload) Module.qhDownload(UTF8ToString($0));
        },
        path.c_str());
}

void reportExit(int status) {
    EM_ASM(
        {
            if (Module.qhExit) Module.qhExit($0);
        },
        status);
}

bool online() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace engine::browser
