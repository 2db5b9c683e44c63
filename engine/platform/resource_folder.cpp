/*
 * Finds the folder holding the game's data by trying places relative to the program's own file,
 * from installed layouts to a marker file, and settles for the working folder. Failed lookups lead
 * to the next candidate.
 */
#include "engine/platform/resource_folder.h"

#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool holdsData(const fs::path& folder) {
    std::error_code ec;
    // An empty folder would otherwise test "data" in the working folder. The error code keeps a
    // failed lookup from throwing.
    return !folder.empty() && fs::is_directory(folder / "data", ec);
}

}  // namespace

fs::path executablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

std::string findResourceFolder(const fs::path& exe, const std::string& shareName,
                               const std::string& markerName) {
    if (exe.empty()) return ".";
    const fs::path dir = exe.parent_path();

    // <prefix>/bin with <prefix>/share/<name>, or the games layout of Debian and the FHS:
    // <prefix>/games with <prefix>/share/games/<name>.
    for (const fs::path& installed :
         {dir / ".." / "share" / "games" / shareName, dir / ".." / "share" / shareName}) {
        // Resolves ".." in the text only: /usr/games/../share/x becomes /usr/share/x.
        const fs::path folder = installed.lexically_normal();
        if (holdsData(folder)) return folder.string();
    }

    std::ifstream marker(dir / markerName);
    std::string line;
    if (marker && std::getline(marker, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (holdsData(line)) return line;
    }
    return ".";
}

}  // namespace engine
