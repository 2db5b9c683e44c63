#pragma once

#include <string>

namespace hangman {

struct GameData;

// Ownership string `customPerson`: digit i for character i; "0" owned, "2" owned and
// selected, any other digit (or none) not owned.
int getIdSelectedPerson(const std::string& customPerson);
bool personWasBought(const std::string& customPerson, int character);

// These change the string only; the callers save (buyPerson and SelectPerson of the game
// object do both).
void markPersonBought(std::string& customPerson, int character);
void markPersonSelected(std::string& customPerson, int character);

// Picture folder of the selected character under data/graphic/hi/person/.
std::string selectedPersonFolder(const GameData& data);

}  // namespace hangman
