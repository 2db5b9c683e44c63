#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Where desktop captures go: $XDG_PICTURES_DIR, else ~/Pictures (made when missing).
std::string picturesFolder();
// "<folder>/<prefix>-YYYYMMDD-HHMMSS.png", with -2, -3... when the name is taken.
std::string captureFileName(const std::string& folder, const std::string& prefix,
                            std::int64_t unixSeconds);

}  // namespace engine
