#include <utility>

#include "engine/scene/scene.h"
#include "game.h"
#include "scenes/scenes.h"

namespace hangman {

void registerScenes(engine::SceneManager& scenes, Game& game) {
    using Maker = std::unique_ptr<engine::Scene> (*)(Game&);
    // One line per screen; a screen that is not here is reported as unknown when asked for.
    const std::pair<const char*, Maker> table[] = {
        {"gameSplash", makeGameSplash},
        {"gameFinish", makeGameFinish},
        {"gameLevelUpgrade", makeGameLevelUpgrade},
        {"gameClearCategory", makeGameClearCategory},
        {"showBannerZarn", makeShowBannerZarn},
        {"gamePrivacityPolice", makeGamePrivacityPolice},
        {"goToRating", makeGoToRating},
        {"gameShowNotification", makeGameShowNotification},
        {"gamePlay", makeGamePlay},
        {"gameCategory", makeGameCategory},
        {"gameStatus", makeGameStatus},
        {"gameShop", makeGameShop},
        {"gameShopPerson", makeGameShopPerson},
        {"gameMiniPuzzleOpen", makeGameMiniPuzzleOpen},
        {"gameMiniPuzzle", makeGameMiniPuzzle},
        {"gameTitle", makeGameTitle},
        {"gameSettings", makeGameSettings},
        {"gameLanguageSelector", makeGameLanguageSelector},
        {"gameMyWords", makeGameMyWords},
        {"gameTwoPlayers", makeGameTwoPlayers},
        {"gameTwoPlayersWord", makeGameTwoPlayersWord},
    };
    // No structured binding in the capture: clang before 16 cannot capture one.
    for (const auto& entry : table) {
        const auto make = entry.second;
        scenes.registerScene(entry.first, [&game, make] { return make(game); });
    }
}

}  // namespace hangman
