/*
 * Reads and rewrites the ownership string in place, mapping character numbers from 1 to indexes
 * from 0, and picks the selected character's picture folder from it.
 */
#include "rules/personOwnership.h"

#include "state/gameData.h"

namespace hangman {

namespace {
void writeDigit(std::string& s, int character, char digit) {
    // A number below 1 would wrap to a huge index in the cast, so it is ignored.
    if (character < 1) return;
    const auto index = static_cast<std::size_t>(character - 1);
    // Writing just past the end appends; farther out the gap is padded with "not owned".
    if (index >= s.size()) s.resize(index + 1, '1');
    s[index] = digit;
}
}  // namespace

int getIdSelectedPerson(const std::string& customPerson) {
    for (std::size_t i = 0; i < customPerson.size(); ++i)
        if (customPerson[i] == '2') return static_cast<int>(i) + 1;
    // Without any '2' the first character stands in, owned or not.
    return 1;
}

bool personWasBought(const std::string& customPerson, int character) {
    if (character < 1 || static_cast<std::size_t>(character) > customPerson.size()) return false;
    const char d = customPerson[static_cast<std::size_t>(character - 1)];
    return d == '0' || d == '2';
}

void markPersonBought(std::string& customPerson, int character) {
    writeDigit(customPerson, character, '0');
}

void markPersonSelected(std::string& customPerson, int character) {
    // Only owned digits are rewritten: "021" with character 1 becomes "201". Naming a character
    // that is not owned leaves no '2' at all.
    for (std::size_t i = 0; i < customPerson.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        if (personWasBought(customPerson, position))
            customPerson[i] = position == character ? '2' : '0';
    }
}

std::string selectedPersonFolder(const GameData& data) {
    const int id = getIdSelectedPerson(data.customPerson);
    const auto& folders = data.person.folder;
    // An id past the end of the folder list falls back to the first folder.
    if (id < 1 || static_cast<std::size_t>(id) > folders.size())
        return folders.empty() ? "" : folders[0];
    return folders[static_cast<std::size_t>(id - 1)];
}

}  // namespace hangman
