/*
 * Shows a turning logo on white while the per-start work runs, then hands over to the next scene.
 * Creation does that work first, then starts the flip and a chain of two timers; the second timer
 * picks the destination from the saved game data. That data is read only when the chain ends, so
 * the choice reflects its state at that moment.
 */
#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "game.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "ui/assetPaths.h"
#include "ui/screenKit.h"
#include "ui/splashStartWork.h"

namespace hangman {

namespace {

constexpr double kFlipMs = 3000;   // one whole turn of the logo
// With the InOutSine easing, 2500 of 3000 ms gives 360 * (1 - cos(150°)) / 2, about 336 degrees.
constexpr double kStopMs = 2500;   // the turn is stopped a little short of 360 degrees
constexpr double kRouteMs = 1500;  // then the next screen follows

class GameSplash : public Screen {
public:
    explicit GameSplash(Game& game) : Screen(game, sceneId::gameSplash) {}

    void create(const nlohmann::json&) override {
        runSplashStartWork(game_, true);
        game_.bands().recolor(255, 255, 255, 255, 255, 255);

        // Centred on (320, 480), the square spans x from -1480 to 2120, far past the logo on each
        // side.
        auto& bg = view().add<engine::Rect>(3600.0f, 3600.0f);
        bg.setPosition(320, 480);
        bg.setFillColor(engine::Color::white());

        auto& logo = view().add<engine::Image>(game_.app().resources(),
                                               asset::graphic("splash/zarnText.png"));
        logo.setPosition(320, 480);
        engine::CoinFlip flip;
        flip.perspective = 0.25f;
        flip.darkness = 0.75f;
        flip.brightness = 0.25f;
        flip.showBack = true;
        logo.setCoinFlip(flip);
        engine::TweenProps turn;
        turn.flipAngle = 360;
        // The logo stays still for a player who asked for less motion; the wait is the same.
        if (!game_.app().reducedMotion())
            flipTween_ = game_.app().tweens().to(logo, turn, kFlipMs, engine::Easing::InOutSine);

        auto& timers = game_.app().timers();
        timers.after(kStopMs, [this](const engine::TimerEvent&) {
            // With reduced motion no tween was started, so the id is still 0 here.
            game_.app().tweens().cancel(flipTween_);
            // Nested so that routing comes 2500 + 1500 = 4000 ms after creation.
            game_.app().timers().after(kRouteMs, [this](const engine::TimerEvent&) { route(); });
        });
    }

    void destroy() override { game_.ClearSceneMemory(view()); }

private:
    // The first match wins: a pending notification waits until language, privacy policy and rating
    // no longer claim the route.
    void route() {
        const auto& d = game_.data();
        const std::string fade = leaveEffect();
        if (d.languageSelected.empty())
            game_.gotoScene(sceneId::gameLanguageSelector, fade, 1000);
        else if (!d.privacyPolicy)
            game_.gotoScene(sceneId::gamePrivacityPolice, fade);
        else if (!d.gameRated && d.countRating == d.maxCountRating)
            game_.gotoScene(sceneId::goToRating, fade, 10);
        else if (d.hasNotification)
            game_.gotoScene(sceneId::gameShowNotification, fade, 1000);
        else
            game_.gotoScene(sceneId::gameTitle, fade, 1000);
    }

    engine::TweenId flipTween_ = 0;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameSplash(Game& game) {
    return std::make_unique<GameSplash>(game);
}

}  // namespace hangman
