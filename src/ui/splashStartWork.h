#pragma once

namespace hangman {

class Game;

// The per-start work of the splash that needs the loaded save state: the special-letter
// table (once a run), the letterbox bands, the reminder plan and the life check. The splash
// runs it on every visit and has the start event sent right after the bands; --start-scene
// runs it, without the event, instead of showing the splash.
void runSplashStartWork(Game& game, bool sendStartEvent = false);

}  // namespace hangman
