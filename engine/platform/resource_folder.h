#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The running program's own file (from /proc/self/exe), or an empty path where the system
// does not tell.
std::filesystem::path executablePath();

// The resource folder (the one holding data/) when the command line names none, looked up
// from the program's file `exe`:
//   1. <exe dir>/../share/games/<shareName> or <exe dir>/../share/<shareName>, when it holds
//      data/ (an installed copy: /usr/games with /usr/share/games, or bin/ with share/);
//   2. the folder named on the first line of <exe dir>/<markerName>, when it holds data/
//      (a binary run from its build tree; the build writes that file, nothing installs it);
//   3. otherwise "." (the working folder).
// An installed binary thus carries no path of the machine that built it.
std::string findResourceFolder(const std::filesystem::path& exe, const std::string& shareName,
                               const std::string& markerName);

}  // namespace engine
