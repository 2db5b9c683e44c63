#pragma once

#include <functional>
#include <memory>
#include <string>

namespace hangman {

class Game;

// The question every back of the two-player game asks before going to the title. A screen
// keeps one: it asks once at a time, and an answer after the screen is gone does nothing.
class LeaveQuestion {
public:
    void ask(Game& game, std::function<void()> leave);

private:
    bool asking_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A player's name on the board: the stored one, or the translated default.
std::string playerName(Game& game, int player);

}  // namespace hangman
