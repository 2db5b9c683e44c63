#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Subscriptions;
}

namespace hangman {

class Game;

// The question every back of the two-player game asks before going to the title. A screen
// keeps one and asks through its own subscriptions, so an answer after it is gone does
// nothing; it asks once at a time.
class LeaveQuestion {
public:
    void ask(engine::Subscriptions& subscriptions, Game& game, std::function<void()> leave);

private:
    bool asking_ = false;
};

// A player's name on the board: the stored one, or the translated default.
std::string playerName(Game& game, int player);

// The sentence `key` of the two-player texts about a player. A default name ("Jogador 2")
// reads as a title, not a name: where the language wants an article before it ("para o
// Jogador 2", "al Jugador 2"), the sentence's form under "padrao" is taken.
std::string aboutPlayer(Game& game, const std::string& key, int player);

// The score as a screen reader hears it: "Score: Player 1 has 0, Player 2 has 1."
std::string spokenScore(Game& game);

}  // namespace hangman
