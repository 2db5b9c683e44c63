/*
 * Prints with an explicit length, as a string_view need not be null-terminated.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {

void logLine(std::string_view message) {
    std::fprintf(stderr, "[engine] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace engine
