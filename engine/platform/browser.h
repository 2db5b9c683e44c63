#pragma once

#include <string>

namespace engine::browser {

// The screen's edges a phone covers (a notch, a home bar), in the window's units.
struct SafeArea {
    float top = 0, right = 0, bottom = 0, left = 0;
};

// What only the page can do, in the browser build; on the desktop these do nothing.
#ifdef __EMSCRIPTEN__
// Writes the documents folder back to IndexedDB (after a save has been renamed into place).
void persistDocuments();
// Opens an address in a new tab; false when the page refused it.
bool openAddress(const std::string& address);
// Hands a file of the page's file system to the player as a download.
void offerDownload(const std::string& path);
// Tells the page the game has ended with this status.
void reportExit(int status);
// The browser's online flag.
bool online();
// The page's env(safe-area-inset-*).
SafeArea safeArea();
// The page is still fetching this file (music comes after the first frame); asking moves it
// to the front of the queue.
bool fileOnItsWay(const std::string& path);
// The page has the pictures this scene may show (it fetches those of the screens further in
// after the first frame).
bool sceneReady(const std::string& name);
// A new build of the page is ready (its offline copy is complete); applyUpdate() restarts the
// page on it (the save is on disk already: saves are written as they are made).
bool updateReady();
void applyUpdate();
// Feeds the page's accessible layer beside the canvas (web/a11y.js): kind is "screen",
// "focus", "polite" or "assertive".
void publishAccessible(const char* kind, const std::string& text);
// The page's prefers-reduced-motion.
bool prefersReducedMotion();
#else
inline void persistDocuments() {}
inline bool openAddress(const std::string&) {
    return false;
}
inline void offerDownload(const std::string&) {}
inline void reportExit(int) {}
inline bool online() {
    return true;
}
inline SafeArea safeArea() {
    return {};
}
inline bool fileOnItsWay(const std::string&) {
    return false;
}
inline bool sceneReady(const std::string&) {
    return true;
}
inline bool updateReady() {
    return false;
}
inline void applyUpdate() {}
inline void publishAccessible(const char*, const std::string&) {}
inline bool prefersReducedMotion() {
    return false;
}
#endif

}  // namespace engine::browser
