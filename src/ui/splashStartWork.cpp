/*
 * Brings the game's saved state and screen surroundings up to date when a run starts. The steps go
 * in a fixed order, and calling again is harmless for the letter table and the bands, which are
 * built only if absent.
 */
#include "ui/splashStartWork.h"

#include "engine/app.h"
#include "engine/display/shapes.h"
#include "game.h"
#include "scenes/sceneIds.h"
#include "services/analytics.h"

namespace hangman {

namespace {

void makeBands(Game& game) {
    auto& bands = game.bands();
    // The top band's pointer stands for all four, since they are made together.
    if (bands.bgSplashTop) return;  // they live for the whole run
    auto& layer = game.app().stage().global();
    auto band = [&layer](float w, float h, float x, float y, engine::Color c) {
        auto& r = layer.add<engine::Rect>(w, h);
        r.setAnchor(0, 0);
        r.setPosition(x, y);
        r.setFillColor(c);
        r.toBack();
        return &r;
    };
    bands.bgSplashTop = band(640, 500, 0, -500, engine::Color::white());
    bands.bgSplashDown = band(640, 500, 0, 960, engine::Color::white());
    bands.bgSplashLeft = band(300, 1200, -300, -200, engine::Color::black());
    bands.bgSplashRight = band(300, 1200, 640, -200, engine::Color::black());
}

}  // namespace

void runSplashStartWork(Game& game, bool sendStartEvent) {
    if (!game.specialLetterTableBuilt()) game.buildSpecialLetterTable();
    makeBands(game);
    if (sendStartEvent) game.GA().SendEvent("START GAME", "", "");
    game.MakeNotification(sceneId::gameSplash);
    const auto life = game.checkNewLife();
    auto& d = game.data();
    d.timerRecover = life.timerRecover;
    d.life = life.life;
    // Both values are copied either way, but the save is written only when the check changed
    // something.
    if (life.changed) game.SaveGameData();
}

}  // namespace hangman
