/*
 * Shows the opening screen of the mini game: three paragraphs of text, the coin total and a bar of
 * distance flags, with a button back to the title and one that starts the game. Entering the
 * screen can also change the saved data. After build has drawn the view, payPrize may add coins
 * and record the checkpoint they were paid for, and drawFlags then stands the flags on the bar.
 * The two ways out, back and start, both check leaving_ before they do anything.
 */
#include <array>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game.h"
#include "rules/functions.h"
#include "rules/miniGameRules.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameMiniPuzzleOpen;
constexpr const char* kMusic = "The-8-Bit-Digger.mp3";

// Top bar: back on the left, coins on the right.
constexpr float kBarY = 46;
constexpr float kCoinX = 462, kCoinTextX = 494;

// The board behind the texts and its three paragraphs.
constexpr float kBoardY = 450;
constexpr float kTextWidth = 480;
constexpr float kTextSize = 34;
constexpr std::array<float, 3> kParagraphTop{160, 300, 440};

// Milestone panel: flags 46 apart, centred on the bar.
constexpr float kPanelY = 650;
constexpr float kBarLineY = 650;
constexpr float kFlagPitch = 46;
// The 4.5 is half of the nine gaps between ten flags: the first stands at 320 - 207 = 113 and the
// tenth at 527, with 320 midway. Another number of flags needs another factor here.
constexpr float kFlagFirstX = 320 - kFlagPitch * 4.5f;
constexpr float kFlagPoleX = 7;  // the pole's place in flag_*.png

constexpr float kPlayY = 880;
constexpr float kPlayRimX = 30, kPlayRimY = 6;  // the pill's round ends and its shade
constexpr float kBoardRim = 30;                 // the board's frame

const engine::Color kGold = engine::Color::rgb255(244, 214, 78);
const engine::Color kDark = engine::Color::rgb255(58, 36, 22);
const engine::Color kPanelFill = engine::Color::rgb255(250, 244, 220);

// Flags count from 1, so flag 1 is at 113 and flag 3 at 113 + 92 = 205. The flags, their captions
// and the prize sparkle all take their x from here, which keeps them in line.
float flagX(int flag) {
    return kFlagFirstX + kFlagPitch * static_cast<float>(flag - 1);
}

// The green line along the bar, up to the last green flag: rounded, 10 high, from 235 left
// of the bar's centre, one length per flag reached.
constexpr float kFillLeft = 320 - 235, kFillH = 10;
// Indexed by flags reached minus one. The widths are set by hand, each ending a little past its
// flag: three flags give 125, so the line ends at 85 + 125 = 210 while flag 3 stands at 205. The
// last one, 470, runs the full length to 555. If kMiniCheckpoints grows, new widths must be added,
// or the extra entries are zero.
constexpr std::array<float, kMiniCheckpoints> kFillWidth{30,  80,  125, 170, 215,
                                                         265, 310, 355, 400, 470};
const engine::Color kReached = engine::Color::rgb255(86, 178, 72);

class GameMiniPuzzleOpen : public Screen {
public:
    explicit GameMiniPuzzleOpen(Game& game) : Screen(game, kScene) {}

    // build comes before payPrize so that the coin text first shows the total without the prize,
    // and before listenFrames because the frame callback uses clouds_.
    void create(const nlohmann::json&) override {
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        game_.audioManager().StopMusic();
        setScreenName(game_.data().text(kScene, "titulo"));
        build();
        game_.audioManager().PlayMusic(kMusic, true);
        payPrize();
        drawFlags();
        listenFrames([this](const engine::FrameEvent&) { clouds_->Update(); });
        listenBack([this] { back(); });
    }

    // The parallax was built on this view, so it is released while the view still stands.
    void destroy() override {
        clouds_.reset();
        game_.ClearSceneMemory(view());
    }

private:
    engine::Text& label(const std::string& s, float x, float y, float size, engine::Color color) {
        auto& t = view().add<engine::Text>(res(), s, engine::TextStyle{kGameFont, size});
        t.setColor(color);
        t.setPosition(x, y);
        return t;
    }

    void build() {
        const auto& d = game_.data();
        titleBackground(view(), res());
        clouds_ = std::make_unique<Parallax>(view(), res());
        clouds_->Orientation("horizontal");
        clouds_->Create(asset::hi("gameTitle/nuvens.png"));
        clouds_->SetPosition(0, 0);
        clouds_->SetSpeed(0);
        auto& board = picture(view(), res(), "gameFinish/placa_final.png", 320, kBoardY);

        picture(view(), res(), "gamePlay/top.png", 320, 50);
        auto& backButton = picture(view(), res(), "gamePlay/btBack.png", 52, kBarY);
        // Acts only when the finger lifts while still over the button, so sliding off cancels the
        // press. Capturing the reference is fine after build returns, because it names the picture
        // held by the view and not a local.
        backButton.setTouchHandler([this, &backButton](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && backButton.hitTest({e.x, e.y})) back();
            return true;
        });
        Shadow(view(), res(), d.text(kScene, "titulo"), 270, kBarY, kGameFont, 48, 1)
            .white.setColor(kGold);
        picture(view(), res(), "gamePlay/moeda.png", kCoinX, kBarY).setScale(0.8f, 0.8f);
        money_ =
            &view().add<engine::Text>(res(), std::to_string(d.money),
                                      engine::TextStyle{kGameFont, 44, engine::TextAlign::Left});
        // Anchored by its left edge, so a total with more digits grows to the right, away from the
        // coin.
        money_->setAnchor(0, 0.5f);
        money_->setPosition(kCoinTextX, kBarY);

        // Only the third paragraph has a mark to fill, and it takes kmPercorridoUltimoJogo. The
        // bar and the flags go by kmPercorrido instead.
        const std::array<std::string, 3> paragraphs{
            d.text(kScene, "mensagem", "1"), d.text(kScene, "mensagem", "2"),
            Replace(d.text(kScene, "mensagem", "3"), "<@KM>", kmText(d.kmPercorridoUltimoJogo))};
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            auto& t = view().add<engine::Text>(
                res(), paragraphs[i],
                engine::TextStyle{kGameFont, kTextSize, engine::TextAlign::Center, kTextWidth});
            // Anchored at the top, so a paragraph that wraps to more lines grows downwards from
            // its place.
            t.setAnchor(0.5f, 0);
            t.setPosition(320, kParagraphTop[i]);
            t.setFitBox(board, kBoardRim, kBoardRim);
        }

        picture(view(), res(), "interface/placa_reta.png", 320, kPanelY).setScale(1.f, 0.6f);
        auto& panel = view().add<engine::Rect>(505.0f, 90.0f);
        panel.setPosition(320, kPanelY);
        panel.setFillColor(kPanelFill);
        panel.setStrokeColor(engine::Color::black());
        panel.setStrokeWidth(2);
        picture(view(), res(), "itens/barra_horizontal.png", 320, kBarLineY);
        // With no flag reached there is no line at all; the test also keeps flags - 1 from
        // wrapping round to a huge index.
        if (const int flags = checkpointOf(d.kmPercorrido); flags > 0) {
            const float w = kFillWidth[static_cast<std::size_t>(flags - 1)];
            auto& fill = view().add<engine::RoundedRect>(w, kFillH, kFillH / 2);
            fill.setAnchor(0, 0.5f);
            fill.setPosition(kFillLeft, kBarLineY);
            fill.setFillColor(kReached);
        }
        for (int i = 1; i <= kMiniCheckpoints; ++i)
            label(std::to_string(kMiniCheckpointKm * i), flagX(i), kBarLineY + 24, 22, kDark);

        auto& play = picture(view(), res(), "itens/roundedButton.png", 320, kPlayY);
        play.setTouchHandler([this, &play](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && play.hitTest({e.x, e.y})) start();
            return true;
        });
        // The button's body is its top 70 px, so the caption sits a little above centre.
        fitText(label(d.text(kScene, "playButton"), 320, kPlayY - 6, 44, engine::Color::black()),
                play, {kPlayRimX, kPlayRimY});
        focusable(play, d.text(kScene, "playButton"));
        focusable(backButton, spoken(d, "voltar"));
    }

    // checkpointPrize weighs the distance against the last checkpoint paid and gives nothing when
    // no prize is due. The checkpoint and the coins are changed together and saved before the
    // alert opens, so the payment does not wait for the player's answer.
    void payPrize() {
        auto& d = game_.data();
        const auto prize = checkpointPrize(d.kmPercorrido, d.lastCheckPoint);
        if (!prize) return;
        d.lastCheckPoint = prize->checkpoint;
        d.money += prize->coins;
        game_.SaveGameData();
        game_.ShowParticle(flagX(prize->checkpoint), kBarLineY - 20);
        const std::string message =
            Replace(d.text(kScene, "prizeMessage"), "<@PRIZE>", std::to_string(prize->coins));
        // The answer may come after this screen is gone: it then does nothing.
        showAlert("", message, {"OK"}, [this](int) {
            // Until the alert is answered the bar shows the old total. The number is read again
            // here, so it is the current one and not the one at the time of the prize.
            money_->setText(std::to_string(game_.data().money));
            game_.audioManager().PlaySound("coin");
        });
    }

    void drawFlags() {
        const double best = game_.data().kmPercorrido;
        for (int i = 1; i <= kMiniCheckpoints; ++i) {
            // A distance exactly on a mark counts as reached. The green line gets its count from
            // checkpointOf, so both must agree on where a checkpoint begins.
            const bool reached = best >= kMiniCheckpointKm * i;
            // The picture is placed by its left edge: for flag 1 that is 113 - 7 = 106, which puts
            // the pole on 113.
            auto& flag =
                picture(view(), res(), reached ? "itens/flag_verde.png" : "itens/flag_cinza.png",
                        flagX(i) - kFlagPoleX, kBarLineY);
            flag.setAnchor(0, 1);  // standing on the bar, pole on the mark
        }
    }

    // Reached from both the button on screen and the listener set in create.
    void back() {
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        click("BTTitle");
        leave(sceneId::gameTitle);
    }

    void start() {
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        game_.GA().SendEvent(kScene, "Play MiniGame", "01");
        leave(sceneId::gameMiniPuzzle);
    }

    std::unique_ptr<Parallax> clouds_;
    // Points into the view, which holds the text; null until build has run.
    engine::Text* money_ = nullptr;
};

}  // namespace

// The class is hidden in the unnamed namespace, so other units can make the scene only through
// this function.
std::unique_ptr<engine::Scene> makeGameMiniPuzzleOpen(Game& game) {
    return std::make_unique<GameMiniPuzzleOpen>(game);
}

}  // namespace hangman
