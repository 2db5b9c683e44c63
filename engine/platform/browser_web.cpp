#include <SDL.h>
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

SafeArea safeArea() {
    float edges[4] = {0, 0, 0, 0};
    EM_ASM(
        {
            if (Module.qhSafeArea) {
                const e = Module.qhSafeArea();
                for (let i = 0; i < 4; i++) HEAPF32[($0 >> 2) + i] = e[i] || 0;
            }
        },
        edges);
    return {edges[0], edges[1], edges[2], edges[3]};
}

bool fileOnItsWay(const std::string& path) {
    return EM_ASM_INT(
               { return Module.qhFileOnItsWay && Module.qhFileOnItsWay(UTF8ToString($0)) ? 1 : 0; },
               path.c_str()) != 0;
}

bool sceneReady(const std::string& name) {
    return EM_ASM_INT(
               { return !Module.qhSceneReady || Module.qhSceneReady(UTF8ToString($0)) ? 1 : 0; },
               name.c_str()) != 0;
}

bool updateReady() {
    return EM_ASM_INT({ return Module.qhUpdateReady ? 1 : 0; }) != 0;
}

void applyUpdate() {
    EM_ASM({
        if (Module.qhApplyUpdate) Module.qhApplyUpdate();
    });
}

}  // namespace engine::browser

// The page's back gesture (web/index.html): the back key, pressed (1) or released (0), as
// Android's back key reaches SDL.
extern "C" EMSCRIPTEN_KEEPALIVE void qh_back_key(int down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
}

// The page saw the safe area change without a resize (web/index.html): the window's own
// resize event, so the game fits itself inside the new insets.
extern "C" EMSCRIPTEN_KEEPALIVE void qh_safe_area_changed() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (window) {
        event.window.windowID = SDL_GetWindowID(window);
        SDL_GetWindowSize(window, &event.window.data1, &event.window.data2);
    }
    SDL_PushEvent(&event);
}
