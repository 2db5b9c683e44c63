#pragma once

#include <functional>
#include <string>

namespace hangman {

class Game;

// The question every back of the two-player game asks; answer(true) when they leave.
void askLeaveTwoPlayers(Game& game, std::function<void(bool)> answer);

// A player's name on the board: the stored one, or the translated default.
std::string playerName(Game& game, int player);

}  // namespace hangman
