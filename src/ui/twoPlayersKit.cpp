/*
 * Holds what the two-player screens have in common: the question before leaving and the wording
 * about the players. The sentences go through playerName, so a stored name or its default reads
 * the same in each of them. Players are numbered 0 and 1 here, but 1 and 2 in the texts.
 */
#include "ui/twoPlayersKit.h"

#include "engine/scene/subscriptions.h"
#include "game.h"
#include "rules/functions.h"
#include "scenes/sceneIds.h"
#include "state/twoPlayers.h"

namespace hangman {

namespace {

// The two-player screens read their texts from one section.
constexpr const char* kSection = sceneId::gameTwoPlayers;

}  // namespace

void LeaveQuestion::ask(engine::Subscriptions& subscriptions, Game& game,
                        std::function<void()> leave) {
    if (asking_) return;
    asking_ = true;
    const auto& d = game.data();
    // The answer comes back later through this object, so it must outlive the subscriptions.
    subscriptions.alert(d.text(kSection, "titulo"), d.text(kSection, "sair"),
                        {d.text(kSection, "sim"), d.text(kSection, "nao")},
                        [this, leave = std::move(leave)](int button) {
                            // Cleared before leave runs and for either answer, so a player who
                            // stays can be asked again.
                            asking_ = false;
                            if (button == 1) leave();
                        });
}

std::string playerName(Game& game, int player) {
    const std::string& stored = game.twoPlayers().names[static_cast<std::size_t>(player & 1)];
    if (!stored.empty()) return stored;
    return game.data().text(kSection, "jogador", player == 0 ? "1" : "2");
}

std::string aboutPlayer(Game& game, const std::string& key, int player) {
    const bool named = !game.twoPlayers().names[static_cast<std::size_t>(player & 1)].empty();
    std::string text = named ? "" : game.data().text(kSection, "padrao", key);
    // An empty default-name form falls back to the ordinary sentence.
    if (text.empty()) text = game.data().text(kSection, key);
    return Replace(text, "<@NAME>", playerName(game, player));
}

std::string spokenScore(Game& game) {
    std::string said = game.data().text("a11yScreens", "placar");
    // With p = 1 the loop fills <@NAME2> from player 1's name and <@N2> from score[1].
    for (int p = 0; p < 2; ++p) {
        const std::string n = std::to_string(p + 1);
        said = Replace(said, "<@NAME" + n + ">", playerName(game, p));
        said = Replace(said, "<@N" + n + ">",
                       std::to_string(game.twoPlayers().score[static_cast<std::size_t>(p)]));
    }
    return said;
}

}  // namespace hangman
