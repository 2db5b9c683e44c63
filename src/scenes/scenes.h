/*
 * Lets the registry build the screens without seeing their classes: each is reached through a
 * factory that takes the Game and gives back an owned engine::Scene. A class can then stay private
 * to its own source file, as the house banner's does, and changing it does not touch this header.
 */
#pragma once

#include <memory>

namespace engine {
// Forward declarations are enough for these signatures, but code that destroys a returned pointer
// needs the full engine::Scene from engine/scene/scene.h.
class Scene;
class SceneManager;
}  // namespace engine

namespace hangman {

class Game;

// Every screen by its scene name; the table lives in sceneRegistry.cpp.
void registerScenes(engine::SceneManager& scenes, Game& game);

std::unique_ptr<engine::Scene> makeGameSplash(Game& game);
std::unique_ptr<engine::Scene> makeGameCategory(Game& game);
std::unique_ptr<engine::Scene> makeGameStatus(Game& game);
std::unique_ptr<engine::Scene> makeGamePlay(Game& game);
std::unique_ptr<engine::Scene> makeGameFinish(Game& game);
std::unique_ptr<engine::Scene> makeGameLevelUpgrade(Game& game);
std::unique_ptr<engine::Scene> makeGameClearCategory(Game& game);
std::unique_ptr<engine::Scene> makeShowBannerZarn(Game& game);
std::unique_ptr<engine::Scene> makeGameShop(Game& game);
std::unique_ptr<engine::Scene> makeGameShopPerson(Game& game);
std::unique_ptr<engine::Scene> makeGameMiniPuzzleOpen(Game& game);
std::unique_ptr<engine::Scene> makeGameMiniPuzzle(Game& game);
std::unique_ptr<engine::Scene> makeGamePrivacityPolice(Game& game);
std::unique_ptr<engine::Scene> makeGoToRating(Game& game);
std::unique_ptr<engine::Scene> makeGameShowNotification(Game& game);
std::unique_ptr<engine::Scene> makeGameTitle(Game& game);
std::unique_ptr<engine::Scene> makeGameSettings(Game& game);
std::unique_ptr<engine::Scene> makeGameLanguageSelector(Game& game);
std::unique_ptr<engine::Scene> makeGameMyWords(Game& game);
std::unique_ptr<engine::Scene> makeGameTwoPlayers(Game& game);
std::unique_ptr<engine::Scene> makeGameTwoPlayersWord(Game& game);
std::unique_ptr<engine::Scene> makeGameAccessibility(Game& game);

}  // namespace hangman
