#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "game.h"
#include "rules/matchResult.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "ui/resultBoard.h"
#include "ui/screenKit.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameLevelUpgrade;
constexpr float kLine1Y = 490, kLine2Y = 570, kLine3Y = 645;
constexpr float kLine1Size = 70, kLine2Size = 64, kLine3Size = 50;
constexpr float kSparkleX = 320, kSparkleY = 240;
constexpr double kButtonDelayMs = 800;
constexpr double kLeaveMs = 400;
constexpr engine::Color kGold = engine::Color::rgb255(255, 200, 40);

class GameLevelUpgrade : public Screen {
public:
    explicit GameLevelUpgrade(Game& game) : Screen(game, kScene) {}

    // Announces the level the match result has already raised and saved; it grants nothing.
    void create(const nlohmann::json&) override {
        auto& d = game_.data();
        auto& app = game_.app();
        const Level& level = d.current().level;
        game_.ShowParticle(kSparkleX, kSparkleY);
        game_.audioManager().StopMusic();
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        game_.GA().SendEvent(kScene, "LEVEL UP", std::to_string(level.id));

        o_.board = ResultBoard::build(game_, view(), 0, "salvo.png", &kGold);
        const std::string section = kScene;
        auto msg = [&](const char* n) { return d.text(section, "mensagem", n); };
        ResultBoard::addLine(game_, view(), msg("1"), kLine1Y, kLine1Size);
        ResultBoard::addLine(game_, view(), msg("2"), kLine2Y, kLine2Size);
        // The target of the level just left: the next win looks the new one up.
        ResultBoard::addLine(game_, view(), msg("3") + std::to_string(level.destino) + msg("4"),
                             kLine3Y, kLine3Size);
        game_.SaveGameData();
        setScreenName(msg("1"));
        said_ = msg("2") + " " + msg("3") + std::to_string(level.destino) + msg("4");
        // Hidden until the board shows it, and passed over until then.
        focusable(*o_.board.button, spoken(d, "continuar"), [this] { onContinue(); });

        o_.board.armButton([this] { onContinue(); });
        game_.audioManager().PlayMusic("levelComplete.mp3", false);
        game_.audioManager().PlaySound("applause");

        o_.board.listen(subscriptions(), [this] { onContinue(); });
        app.timers().after(kButtonDelayMs, [this](const engine::TimerEvent&) {
            o_.board.button->setVisible(true);
        });
    }

    // Said once the reader has heard the screen's name.
    void show(engine::ScenePhase phase) override {
        if (phase == engine::ScenePhase::Will) announce(said_);
    }

    void destroy() override { o_.board.close(game_, view()); }

private:
    void onContinue() {
        if (leaving_) return;
        leaving_ = true;
        game_.audioManager().PlaySound("button");
        click("BTPlay");
        // The level may rise with the category's last word: a new match would find nothing
        // to draw, so a finished category goes where the match result would send it.
        auto& d = game_.data();
        const bool complete = chosenCategoryComplete(game_);
        game_.gotoScene(continueScene(d.life, complete), leaveEffect(), kLeaveMs);
    }

    struct Objects {
        ResultBoard board;
    };

    Objects o_;
    std::string said_;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameLevelUpgrade(Game& game) {
    return std::make_unique<GameLevelUpgrade>(game);
}

}  // namespace hangman
