#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

// Deep enough for every document the game has; a hostile file nested thousands deep would
// overflow the stack of the recursive copy and dump that follow a parse.
inline constexpr int kJsonMaxDepth = 128;

// The one way to read JSON from outside (files, server replies, payloads): nothing when the
// text is not JSON or nests arrays and objects deeper than maxDepth. Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text, int maxDepth = kJsonMaxDepth);

// Deepest nesting of arrays and objects in the text (strings skipped), counted without
// parsing; stops counting once past `stopAt`.
int jsonNesting(std::string_view text, int stopAt);

}  // namespace engine
