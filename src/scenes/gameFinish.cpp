/*
 * Books the result of a match, shows it on a board and picks the next scene. create() reads the
 * outcome from its params, updates marks, statistics, money, level or lives in the shared game
 * data, saves, and then builds the lines. show() joins those lines into one announcement.
 * onContinue() leaves for the level upgrade, an interstitial or the following scene, relying on
 * the lives and the levelUp_ flag that create() left behind.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game.h"
#include "rules/matchResult.h"
#include "scenes/sceneIds.h"
#include "scenes/sceneParams.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "ui/assetPaths.h"
#include "ui/resultBoard.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr float kTextSize = 50;
constexpr float kLine1Y = 500, kLine2Y = 570, kLine3Y = 640;
constexpr float kSparkleX = 320, kSparkleY = 240;
constexpr double kButtonDelayMs = 700;
constexpr double kLevelUpMs = 400;
constexpr const char* kScene = sceneId::gameFinish;

class GameFinish : public Screen {
public:
    explicit GameFinish(Game& game) : Screen(game, kScene) {}

    // Books the outcome before anything shows, so closing the app here keeps it.
    void create(const nlohmann::json& params) override {
        auto& d = game_.data();
        auto& app = game_.app();
        game_.audioManager().StopMusic();
        game_.bands().recolor(0, 143, 170, 143, 171, 61);

        // Without params (a start straight into this screen) it reads as a lost match of
        // the current category.
        const MatchOutcome outcome = MatchOutcome::fromJson(params, d.idCategory);
        win_ = outcome.win;
        const int erro = outcome.erro;
        const int category = outcome.idCategory;
        const int word = outcome.idSelect;
        const int timer = outcome.timer;

        static const engine::Color kGlowWhite = engine::Color::white();
        o_.board = ResultBoard::build(game_, view(), 50, win_ ? "salvo.png" : "morreu.png",
                                      win_ ? &kGlowWhite : nullptr);

        const nlohmann::json levelTable = game_.LoadJson(asset::jsonFile("level.json"));
        auto& record = d.current();
        std::vector<int>* marks = game_.categories().marks(category);
        Statistic* statistic = game_.categories().statistic(category);
        // Both pointers must be there before either is used. If one is null, the word mark and the
        // statistics are skipped, while money, level progress and lives are still booked.
        const bool known = marks && statistic;

        if (win_) {
            if (!app.reducedMotion()) game_.ShowParticle(kSparkleX, kSparkleY);
            game_.GA().SendEvent(kScene, "GameFinish", "Win");
            reward_ = matchReward(erro, timer);
            game_.GA().SendEvent(kScene, "GameFinish - Prize", std::to_string(reward_));
            if (known) {
                // Word ids start at 1: word 3 sets marks[2]. An id of 0 or one past the end marks
                // nothing, though the win still counts in acertos.
                if (word >= 1 && word <= static_cast<int>(marks->size()))
                    (*marks)[static_cast<std::size_t>(word - 1)] = 1;
                statistic->acertos += 1;
            }
            d.money += reward_;
            // Kept until onContinue(), where true puts the level upgrade ahead of the other
            // destinations.
            levelUp_ = bookLevelProgress(record.level, levelTable);
        } else {
            game_.GA().SendEvent(kScene, "GameFinish", "Loose");
            // Never below 0: a match started without lives must not leave a debt.
            d.life = std::max(0, d.life - 1);
            game_.SaveGameData();
            game_.MakeNotification(kScene);
            if (known) statistic->erros += 1;
        }
        // Serves both outcomes: it stores the win's mark, money and level progress, and the loss's
        // erros, which is raised after the save in that branch.
        game_.SaveGameData();

        const std::string section = kScene;
        auto msg = [&](const char* n) { return d.text(section, "mensagem", n); };
        if (win_) {
            // With erro at 0 the second line is message 2 alone; with 3 it is message 3, "3" and
            // message 4 joined.
            lines_ = {msg("1"), erro == 0 ? msg("2") : msg("3") + std::to_string(erro) + msg("4"),
                      msg("5") + std::to_string(reward_) + msg("6")};
            game_.audioManager().PlayMusic("levelComplete.mp3", false);
            game_.audioManager().PlaySound("applause");
        } else {
            lines_ = {msg("7"), msg("8"), msg("9")};
        }
        // Paired with lines_ by index, so lines_[0] sits at 500, lines_[1] at 570 and lines_[2] at
        // 640. Both arrays must keep the same length.
        const std::array<float, 3> ys{kLine1Y, kLine2Y, kLine3Y};
        for (std::size_t i = 0; i < lines_.size(); ++i)
            ResultBoard::addLine(game_, view(), lines_[i], ys[i], kTextSize);
        o_.board.armButton([this] { onContinue(); });
        // Taken by keys and pads once it shows.
        focusable(*o_.board.button, d.text(section, "voz", "continuar"), [this] { onContinue(); });
        setScreenName(d.text(section, "voz", "tela"));

        // The outcome is already saved by now, so this delay holds back just the sound and the
        // button.
        app.timers().after(kButtonDelayMs, [this](const engine::TimerEvent&) {
            game_.audioManager().PlaySound(win_ ? "coin" : "buzz");
            o_.board.button->setVisible(true);
        });
        o_.board.listen(subscriptions(), [this] { onContinue(); });
    }

    // The board's lines, read out once the screen is named.
    void show(engine::ScenePhase phase) override {
        if (phase != engine::ScenePhase::Will || !o_.board.button) return;
        std::string said;
        // "Won!", "2 of 6" and "Go" become "Won! 2 of 6. Go": a full stop is added where the text
        // so far lacks an end mark, and the last line gets none. Empty lines are skipped, so they
        // leave no stray space or stop.
        for (const auto& line : lines_) {
            if (line.empty()) continue;
            // Lines read as sentences, so "2 of 6" ends as one.
            if (!said.empty() && std::string_view(".!?").find(said.back()) == std::string::npos)
                said += ".";
            if (!said.empty()) said += " ";
            said += line;
        }
        announce(said);
    }

    void destroy() override { o_.board.close(game_, view()); }

private:
    void onContinue() {
        // Several inputs lead here; the flag lets the first one through, so the scene change and
        // the events happen once.
        if (leaving_) return;
        leaving_ = true;
        auto& d = game_.data();
        // Asked after create() has set the mark for a word just won.
        const bool complete = chosenCategoryComplete(game_);
        game_.audioManager().PlaySound("button");
        const std::string fade = leaveEffect();
        // Returns before the banner data is touched, so a level-up shows no interstitial from
        // here.
        if (levelUp_) {
            game_.gotoScene(sceneId::gameLevelUpgrade, fade, kLevelUpMs);
            return;
        }
        // d.life already has the lost life taken off, so a loss with one life left is judged here
        // with 0.
        const std::string next = continueScene(d.life, complete);
        // Stored before the banner scene is entered, because gotoScene() below passes that scene
        // no destination of its own.
        d.zarnBanner.scene = next;
        if (next == sceneId::gamePlay) click("BTPlay");
        if (next == sceneId::gameCategory) click("BTPlay - END LIVES");
        game_.GA().SendEvent(kScene, "ADS", "INTERSTITIAL");
        // Offline, the short circuit means Show() isn't called; then, or when it doesn't return
        // true, the player goes straight to next.
        if (game_.online() && game_.bannerManager().Show("interstitial", "") == true)
            game_.gotoScene(sceneId::showBannerZarn, fade);
        else
            game_.gotoScene(next, fade);
    }

    struct Objects {
        ResultBoard board;
    };

    Objects o_;
    bool win_ = false;
    bool levelUp_ = false;
    std::array<std::string, 3> lines_;
    int reward_ = 0;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameFinish(Game& game) {
    return std::make_unique<GameFinish>(game);
}

}  // namespace hangman
