#pragma once

#include <string>
#include <string_view>

// Where the game's files stand under data/: one helper per folder, each taking the name
// within it. Every picture and table of the screens is named through these.
namespace hangman::asset {

// The pictures drawn for the phone's screen.
inline std::string hi(std::string_view name) {
    return std::string("data/graphic/hi/").append(name);
}

// The other pictures: flags, the splash, the spinner, particles, the house banner's.
inline std::string graphic(std::string_view name) {
    return std::string("data/graphic/").append(name);
}

// The game's tables (levels, the special letters).
inline std::string jsonFile(std::string_view name) {
    return std::string("data/json/").append(name);
}

}  // namespace hangman::asset
