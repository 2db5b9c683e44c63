#pragma once

#include <string_view>

namespace engine {

// One line on stderr, prefixed so engine messages stand out from the game's.
void logLine(std::string_view message);

}  // namespace engine
