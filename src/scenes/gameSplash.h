#pragma once

namespace hangman {

class Game;

// The per-start work of the splash that needs the loaded save state: the special-letter
// table (once a run), the letterbox bands, the reminder plan and the life check. The splash
// runs it on every visit; --start-scene runs it instead of showing the splash.
void runSplashStartWork(Game& game);

}  // namespace hangman
