/*
 * Fills the scene manager with one maker per screen, pairing each scene id with the factory
 * declared in scenes.h. No screen is built here: the manager gets a small closure that calls the
 * factory when run, handing it the shared Game. A new screen therefore needs an id, a factory with
 * its declaration, and a row in this table.
 */
#include <utility>

#include "engine/scene/scene.h"
#include "game.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"

namespace hangman {

void registerScenes(engine::SceneManager& scenes, Game& game) {
    using Maker = std::unique_ptr<engine::Scene> (*)(Game&);
    // One line per screen; a screen that is not here is reported as unknown when asked for.
    const std::pair<const char*, Maker> table[] = {
        {sceneId::gameSplash, makeGameSplash},
        {sceneId::gameFinish, makeGameFinish},
        {sceneId::gameLevelUpgrade, makeGameLevelUpgrade},
        {sceneId::gameClearCategory, makeGameClearCategory},
        {sceneId::showBannerZarn, makeShowBannerZarn},
        {sceneId::gamePrivacityPolice, makeGamePrivacityPolice},
        {sceneId::goToRating, makeGoToRating},
        {sceneId::gameShowNotification, makeGameShowNotification},
        {sceneId::gamePlay, makeGamePlay},
        {sceneId::gameCategory, makeGameCategory},
        {sceneId::gameStatus, makeGameStatus},
        {sceneId::gameShop, makeGameShop},
        {sceneId::gameShopPerson, makeGameShopPerson},
        {sceneId::gameMiniPuzzleOpen, makeGameMiniPuzzleOpen},
        {sceneId::gameMiniPuzzle, makeGameMiniPuzzle},
        {sceneId::gameTitle, makeGameTitle},
        {sceneId::gameSettings, makeGameSettings},
        {sceneId::gameLanguageSelector, makeGameLanguageSelector},
        {sceneId::gameMyWords, makeGameMyWords},
        {sceneId::gameTwoPlayers, makeGameTwoPlayers},
        {sceneId::gameTwoPlayersWord, makeGameTwoPlayersWord},
        {sceneId::gameAccessibility, makeGameAccessibility},
    };
    // No structured binding in the capture: clang before 16 cannot capture one.
    for (const auto& entry : table) {
        // The factory pointer is copied into the closure because the table is a local array, gone
        // when this function returns. The Game is captured by reference, so it has to live as long
        // as the registered makers.
        const auto make = entry.second;
        scenes.registerScene(entry.first, [&game, make] { return make(game); });
    }
}

}  // namespace hangman
