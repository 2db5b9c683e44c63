/*
 * Shows the screen for a finished category and pays its prize when the player continues. create()
 * finds the category's file name, lays out the board and starts an 800 ms timer that reveals the
 * button and sets ready_. The button, the focus entry and the board's listener lead to
 * onContinue(), which books 200 money and a trophy, saves and goes back to the category scene.
 * show() depends on create() having filled said_.
 */
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "game.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "state/myWords.h"
#include "ui/resultBoard.h"
#include "ui/screenKit.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameClearCategory;
constexpr int kPrize = 200;
constexpr int kMaxTrophies = 100;
constexpr float kLine1Y = 520, kLine2Y = 600;
constexpr float kTextSize = 50;
constexpr float kSparkleX = 320, kSparkleY = 240;
constexpr double kReadyMs = 800;
constexpr double kLeaveMs = 400;
constexpr engine::Color kRed = engine::Color::rgb255(255, 70, 50);

class GameClearCategory : public Screen {
public:
    explicit GameClearCategory(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        auto& d = game_.data();
        auto& app = game_.app();
        const auto& index = game_.categories().index();
        // Category ids start at 1, so id 1 reads index[0]. If neither branch matches, file_ stays
        // empty and the event in onContinue() carries an empty label.
        if (d.idCategory >= 1 && d.idCategory <= static_cast<int>(index.size()))
            file_ = index[static_cast<std::size_t>(d.idCategory - 1)].file;
        else if (game_.categories().isMyWords(d.idCategory))
            file_ = kMyWordsFile;
        game_.ShowParticle(kSparkleX, kSparkleY);
        game_.audioManager().StopMusic();
        game_.bands().recolor(0, 143, 170, 143, 171, 61);

        o_.board = ResultBoard::build(game_, view(), 50, "salvo.png", &kRed);
        const std::string section = kScene;
        auto msg = [&](const char* n) { return d.text(section, "mensagem", n); };
        ResultBoard::addLine(game_, view(), msg("1"), kLine1Y, kTextSize);
        ResultBoard::addLine(game_, view(), msg("2") + std::to_string(kPrize) + msg("3"), kLine2Y,
                             kTextSize);

        setScreenName(msg("1"));
        said_ = msg("2") + std::to_string(kPrize) + msg("3");
        focusable(*o_.board.button, spoken(d, "continuar"), [this] { onContinue(); });
        o_.board.armButton([this] { onContinue(); });
        game_.audioManager().PlayMusic("levelComplete.mp3", false);
        game_.audioManager().PlaySound("applause");

        o_.board.listen(subscriptions(), [this] { onContinue(); });
        app.timers().after(kReadyMs, [this](const engine::TimerEvent&) {
            ready_ = true;
            o_.board.button->setVisible(true);
        });
    }

    // Said once the reader has heard the screen's name.
    void show(engine::ScenePhase phase) override {
        if (phase == engine::ScenePhase::Will) announce(said_);
    }

    void destroy() override { o_.board.close(game_, view()); }

private:
    // The prize is booked here, not on entry: leaving the app on this screen pays nothing
    // and the category stays complete.
    void onContinue() {
        // ready_ drops a continue that arrives before the timer has fired, and leaving_ drops a
        // second one during the 400 ms exit, so one visit pays the prize once.
        if (!ready_ || leaving_) return;
        leaving_ = true;
        auto& d = game_.data();
        game_.GA().SendEvent(kScene, "CategoryFinish", file_);
        d.money += kPrize;
        // The count is changed through the pointer, and a null one skips the trophy but not the
        // money. A count of 99 becomes 100, and 100 stays.
        if (int* count = game_.categories().trophies(d.idCategory))
            if (*count < kMaxTrophies) *count += 1;
        // Must follow both changes above, so that money and trophy are saved together.
        game_.SaveGameData();
        game_.audioManager().PlaySound("button");
        game_.gotoScene(sceneId::gameCategory, leaveEffect(), kLeaveMs);
    }

    struct Objects {
        ResultBoard board;
    };

    Objects o_;
    std::string file_;
    bool ready_ = false;
    std::string said_;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameClearCategory(Game& game) {
    return std::make_unique<GameClearCategory>(game);
}

}  // namespace hangman
