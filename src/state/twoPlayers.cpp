/*
 * Keeps the roles and score of a two-player sitting, and carries the two names to and from a small
 * JSON file. Each round ends in book(), which reads the roles before it swaps them. loadNames()
 * leaves a mark in keepFileAside when a file could not be read, and saveNames() acts on that mark
 * before it writes.
 */
#include "state/twoPlayers.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "engine/text/utf8.h"
#include "state/myWords.h"

namespace hangman {

void TwoPlayers::begin() {
    score = {0, 0};
    chooser = 0;
    secret.clear();
    clue.clear();
    rounds = 0;
}

void TwoPlayers::book(bool found) {
    score[static_cast<std::size_t>(found ? guesser() : chooser)] += 1;
    ++rounds;
    // Swapped only after the point is given, since guesser() is derived from chooser.
    chooser = guesser();
    secret.clear();
    clue.clear();
}

std::string tidyName(std::string_view raw) {
    if (!engine::utf8::isValid(raw)) return {};
    std::string name = tidyWord(raw);
    if (engine::utf8::length(name) > kMaxNameLength)
        name = engine::utf8::substr(name, 0, kMaxNameLength);
    // The cut can fall just after a space: eleven letters, a space and more text become twelve
    // characters, and tidying again drops the space.
    return tidyWord(name);
}

void TwoPlayers::loadNames(engine::Files& files) {
    names = {"", ""};
    engine::ReadFailure failure = engine::ReadFailure::None;
    // Two names of 12 characters: a file of a megabyte is none of ours.
    const auto stored =
        files.readJson(engine::Folder::Documents, kTwoPlayersFile, &failure, 1u << 20);
    // Only a file that failed to read is marked; a missing one leaves nothing to keep.
    keepFileAside = failure != engine::ReadFailure::Missing && !stored;
    if (!stored || !stored->is_object()) return;
    const auto it = stored->find("names");
    if (it == stored->end() || !it->is_array()) return;
    for (std::size_t i = 0; i < 2 && i < it->size(); ++i)
        if ((*it)[i].is_string()) names[i] = tidyName((*it)[i].get<std::string>());
}

bool TwoPlayers::saveNames(engine::Files& files) {
    if (keepFileAside) {
        // A failed rename stops the save only while the old file is still there; the mark then
        // stays set, so the next save tries again.
        if (!files.renameAside(engine::Folder::Documents, kTwoPlayersFile, ".damaged") &&
            files.exists(engine::Folder::Documents, kTwoPlayersFile)) {
            std::fprintf(stderr, "two players: %s cannot be kept aside; not written\n",
                         kTwoPlayersFile);
            return false;
        }
        keepFileAside = false;
    }
    const nlohmann::json out = {{"names", {names[0], names[1]}}};
    const bool ok = files.writeAtomic(engine::Folder::Documents, kTwoPlayersFile, out.dump());
    if (!ok) std::fprintf(stderr, "two players: cannot write %s\n", kTwoPlayersFile);
    return ok;
}

}  // namespace hangman
