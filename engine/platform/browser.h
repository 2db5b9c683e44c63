#pragma once

#include <string>

namespace engine::browser {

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
#endif

}  // namespace engine::browser
