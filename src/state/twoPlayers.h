#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
class Files;
}

namespace hangman {

inline constexpr const char* kTwoPlayersFile = "two-players.json";
inline constexpr std::size_t kMaxNameLength = 12;  // fits the score board's plate

// One sitting of the two-player game: player one (the chooser) sets a word, the other
// guesses it, then they swap. The names are remembered; the score lasts until they leave.
struct TwoPlayers {
    std::array<std::string, 2> names;  // empty: the translated "Player 1" / "Player 2"
    std::array<int, 2> score{};
    int chooser = 0;
    std::string secret;  // the word of the round being played
    std::string clue;    // a category name, or empty
    int rounds = 0;

    int guesser() const { return 1 - chooser; }

    // A new sitting: score 0 : 0, player one chooses first.
    void begin();
    // The guesser scores when the word was found, the chooser when it was not; then the
    // roles swap.
    void book(bool found);

    // Names from the file; anything odd in it gives the default names, and a file that
    // cannot be read is kept aside (.damaged) before the names are next written.
    void loadNames(engine::Files& files);
    bool saveNames(engine::Files& files);

    bool keepFileAside = false;
};

// A name as the board keeps it: tidied, at most kMaxNameLength characters.
std::string tidyName(std::string_view raw);

}  // namespace hangman
