#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "scenes/sceneIds.h"

// What one screen hands the next. On the way they travel as JSON (the trace shows them and
// --start-scene runs may carry none), so each reader takes a missing or odd value as its
// default.
namespace hangman {

// The end of a match, for the result screen.
struct MatchOutcome {
    bool win = false;
    int erro = 0;      // wrong letters
    std::string word;  // as the board spelled it
    int idCategory = 0;
    int idSelect = 0;  // the word's number in its category
    int timer = 0;     // seconds left on the countdown

    nlohmann::json toJson() const;
    // Without params (a start straight into the result) it reads as a lost match of
    // `currentCategory`.
    static MatchOutcome fromJson(const nlohmann::json& params, int currentCategory);
};

// A match of the two-player mode rather than one of the categories.
struct PlayParams {
    bool duel = false;

    nlohmann::json toJson() const;
    static PlayParams fromJson(const nlohmann::json& params);
};

// Where the two-player lobby stands: "" (a new evening), "lobby", "pass" (the word is
// typed, hand the phone over) or "result" (a round ended, `win` for the guesser).
struct TwoPlayersStage {
    std::string stage;
    bool win = false;
    int erro = 0;

    static TwoPlayersStage lobby() { return {"lobby"}; }
    static TwoPlayersStage pass() { return {"pass"}; }
    static TwoPlayersStage result(bool win, int erro) { return {"result", win, erro}; }
    nlohmann::json toJson() const;
    static TwoPlayersStage fromJson(const nlohmann::json& params);
};

// The two-player word screen types the secret word, or with `name` 0 or 1 that player's
// name (-1: the word).
struct TwoPlayersWordParams {
    int name = -1;

    nlohmann::json toJson() const;
    static TwoPlayersWordParams fromJson(const nlohmann::json& params);
};

// The character shop goes back where it was opened from.
struct ShopPersonParams {
    std::string returnScreen = sceneId::gameShop;

    nlohmann::json toJson() const;
    static ShopPersonParams fromJson(const nlohmann::json& params);
};

}  // namespace hangman
