#pragma once

// The names of the screens. They are more than labels: the trace and --start-scene name
// scenes by them, the save keeps one as the house banner's return scene, analytics sends
// them as event categories and each translation table has a section under each name, so a
// rename here breaks stored files and the automation contract.
namespace hangman::sceneId {

inline constexpr const char* gameSplash = "gameSplash";
inline constexpr const char* gameLanguageSelector = "gameLanguageSelector";
inline constexpr const char* gamePrivacityPolice = "gamePrivacityPolice";
inline constexpr const char* goToRating = "goToRating";
inline constexpr const char* gameShowNotification = "gameShowNotification";
inline constexpr const char* gameTitle = "gameTitle";
inline constexpr const char* gameSettings = "gameSettings";
inline constexpr const char* gameCategory = "gameCategory";
inline constexpr const char* gameStatus = "gameStatus";
inline constexpr const char* gamePlay = "gamePlay";
inline constexpr const char* gameFinish = "gameFinish";
inline constexpr const char* gameLevelUpgrade = "gameLevelUpgrade";
inline constexpr const char* gameClearCategory = "gameClearCategory";
inline constexpr const char* gameShop = "gameShop";
inline constexpr const char* gameShopPerson = "gameShopPerson";
inline constexpr const char* gameMiniPuzzleOpen = "gameMiniPuzzleOpen";
inline constexpr const char* gameMiniPuzzle = "gameMiniPuzzle";
inline constexpr const char* showBannerZarn = "showBannerZarn";
inline constexpr const char* gameMyWords = "gameMyWords";
inline constexpr const char* gameTwoPlayers = "gameTwoPlayers";
inline constexpr const char* gameTwoPlayersWord = "gameTwoPlayersWord";
inline constexpr const char* gameAccessibility = "gameAccessibility";

}  // namespace hangman::sceneId
