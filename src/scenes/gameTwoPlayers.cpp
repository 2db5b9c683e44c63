/*
 * Shows the board between rounds of the two-player game and sends the players on from it. create()
 * takes the stage from the params, updates the sitting that game_.twoPlayers() holds, and only
 * then calls build(), which lays out the board for that stage with one main button. The lines put
 * on the board are also gathered in said_, which show() announces once. Leaving for another scene
 * goes through go(), which ignores a press once leaving_ is set.
 */
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game.h"
#include "rules/functions.h"
#include "scenes/sceneIds.h"
#include "scenes/sceneParams.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "state/twoPlayers.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"
#include "ui/twoPlayersKit.h"

// The two-player game's board, in three stages: the lobby (names, score, who chooses), the
// hand-over before a round, and the result after it. Without a stage a new sitting begins.
namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameTwoPlayers;

constexpr float kBoardY = 530, kBoardW = 600, kBoardH = 640;  // 210 to 850; the title is on the bar
constexpr float kPlateY = 380, kPlateW = 250, kPlateH = 150;
// Plate centres, mirrored about x = 320: at 250 wide the plates span 50 to 300 and 340 to 590,
// leaving a gap of 40 between them.
constexpr float kPlateX[] = {175, 465};
constexpr float kButtonY = 760;

const engine::Color kTitleYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kDark = engine::Color::rgb255(76, 31, 0);
const engine::Color kCream = engine::Color::rgb255(255, 255, 200);

class GameTwoPlayers : public Screen {
public:
    explicit GameTwoPlayers(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json& params) override {
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        const TwoPlayersStage arrival = TwoPlayersStage::fromJson(params);
        stage_ = arrival.stage;
        auto& s = game_.twoPlayers();
        // Only an arrival without a stage starts the sitting anew and counts a screen view. Coming
        // back from a rename or a round carries a stage, so the names and points stay as they are.
        if (stage_.empty()) {
            s.begin();
            stage_ = "lobby";
            game_.GA().SendScreen(kScene);
        }
        if (stage_ == "result") {
            // The result board reads these copies and not the shared state, so what it shows does
            // not depend on what book() changes. Keep them above that call; the points are read
            // after it, in scorePlates().
            won_ = arrival.win;
            word_ = s.secret;
            guesser_ = s.guesser();
            s.book(won_);
            app_.trace().write("twoPlayersScore",
                               {{"score", {s.score[0], s.score[1]}}, {"chooser", s.chooser}});
        }
        // The lobby and the hand-over ask for the title music again because startRound() stops it.
        // The result stage leaves the sound as the round left it.
        if (stage_ != "result") game_.audioManager().PlayMusic("titleScreen.mp3", true);
        setScreenName(text("titulo"));
        build();
        // Must come after build(), which creates clouds_; the listener uses the pointer without a
        // check.
        listenFrames([this](const engine::FrameEvent&) { clouds_->Update(); });
        listenBack([this] { back(); });
    }

    // What the board says, whose turn it is and how the round went, said once the reader has heard
    // the screen's name.
    void show(engine::ScenePhase phase) override {
        if (phase == engine::ScenePhase::Will) announce(said_);
    }

    void destroy() override {
        // The clouds were built on this view, so they go before the view is cleared.
        clouds_.reset();
        game_.ClearSceneMemory(view());
    }

private:
    // Adds a centred line at x = 320 and appends it to said_, so the order of the calls is also
    // the order in which the lines are spoken. Text put on the board in another way has to be
    // added to said_ by hand.
    engine::Text& line(const std::string& s, float y, float size, engine::Color color,
                       float wrap = 520) {
        auto& t = view().add<engine::Text>(
            res(), s, engine::TextStyle{kGameFont, size, engine::TextAlign::Center, wrap});
        t.setColor(color);
        t.setPosition(320, y);
        said_ += s + " ";
        return t;
    }

    void build() {
        auto& v = view();
        clouds_ = titleBackdrop(v, res(), 200);
        auto& backButton = menuBar(v, res(), text("titulo"));
        onRelease(backButton, [this] { back(); });
        auto& board =
            v.add<engine::Image>(res(), asset::hi("shop/placa_shopping.png"), kBoardW, kBoardH);
        board.setPosition(320, kBoardY);

        auto& s = game_.twoPlayers();
        // Any stage other than "pass" and "result" gets the lobby board.
        if (stage_ == "pass") {
            scorePlates(false);
            line(aboutPlayer(game_, "passar", s.guesser()), 540, 52, kCream);
            line(text("escolheu"), 640, 34, kCream);
            button(text("pronto"), [this] { startRound(); });
        } else if (stage_ == "result") {
            scorePlates(false);
            line(aboutPlayer(game_, won_ ? "acertou" : "errou", guesser_), 510, 44, kCream);
            line(text("palavraEra"), 575, 32, kCream);
            auto& w = Shadow(v, res(), word_, 320, 640, kGameFont, 60, 1).white;
            w.setColor(kTitleYellow);
            // The word is drawn by Shadow() and not by line(), so it is added to the spoken text
            // here.
            said_ += word_ + ". ";
            button(text("proxima"), [this] { nextRound(); });
        } else {
            scorePlates(true);
            line(text("renomear"), 482, 28, kCream);
            line(aboutPlayer(game_, "escolhe", s.chooser), 570, 40, kCream);
            line(text("regras"), 650, 28, kCream);
            button(text("comecar"), [this] { nextRound(); });
        }
        // The round's button first, then the names that can change and back.
        focusable(*main_, mainCaption_);
        for (int p = 0; p < 2; ++p)
            if (plates_[p])
                focusable(*plates_[p], spoken(game_.data(), "nome", playerName(game_, p)));
        focusable(backButton, spoken(game_.data(), "voltar"));
    }

    // The two names with their points; in the lobby a tap on a name renames it.
    void scorePlates(bool renamable) {
        auto& s = game_.twoPlayers();
        // Works out to y = 380 - 75 - 28 = 277, which is 28 above the top edge of the plates.
        line(text("placar"), kPlateY - kPlateH / 2 - 28, 34, kCream);
        for (int p = 0; p < 2; ++p) {
            const float x = kPlateX[p];
            auto& box =
                view().add<engine::Image>(res(), asset::hi("shop/box.png"), kPlateW, kPlateH);
            box.setPosition(x, kPlateY);
            auto& name = view().add<engine::Text>(res(), playerName(game_, p),
                                                  engine::TextStyle{kGameFont, 36});
            name.setColor(kDark);
            name.setPosition(x, kPlateY - 40);
            fitText(name, box, {14, 6});
            auto& points = view().add<engine::Text>(res(), std::to_string(s.score[p]),
                                                    engine::TextStyle{kGameFont, 70});
            points.setColor(kDark);
            points.setPosition(x, kPlateY + 22);
            said_ += playerName(game_, p) + ": " + std::to_string(s.score[p]) + ". ";
            if (renamable) {
                // p is captured by value, because the loop is long over when the tap comes.
                onRelease(box, [this, p] { rename(p); });
                plates_[p] = &box;
            }
        }
    }

    // Builds the stage's main button and remembers it for the focus order in build(). A second
    // call in the same build would replace the first button there.
    void button(const std::string& caption, std::function<void()> press) {
        auto& b = picture(view(), res(), "itens/roundedButton.png", 320, kButtonY);
        auto& t = view().add<engine::Text>(res(), caption, engine::TextStyle{kGameFont, 42});
        t.setColor(engine::Color::black());
        // The picture spans y 720 to 800 and its body 720 to 790, so the caption is centred on
        // 755.
        t.setPosition(320, kButtonY - 5);  // the pill's body is its top 70 of 80 px
        fitText(t, b, {18, 6});
        onRelease(b, std::move(press));
        main_ = &b;
        mainCaption_ = caption;
    }

    void go(const std::string& scene, nlohmann::json params = nlohmann::json::object()) {
        // The check comes before the sound, so an ignored press is also silent.
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        leave(scene, std::move(params));
    }

    void rename(int player) {
        go(sceneId::gameTwoPlayersWord, TwoPlayersWordParams{player}.toJson());
    }
    // Goes without params, which the word screen takes as a request for a secret word; rename()
    // passes the player's index instead.
    void nextRound() { go(sceneId::gameTwoPlayersWord); }
    void startRound() {
        game_.audioManager().StopMusic();
        go(sceneId::gamePlay, PlayParams{true}.toJson());
    }

    void back() {
        // The question is asked only while the screen is staying, and go() runs only if the
        // players confirm that they leave.
        if (!leaving_) question_.ask(subscriptions(), game_, [this] { go(sceneId::gameTitle); });
    }

    std::unique_ptr<Parallax> clouds_;
    std::string stage_;
    std::string word_;
    int guesser_ = 1;
    bool won_ = false;
    LeaveQuestion question_;
    // Points to an object in the view, as plates_ does, so neither may be used after destroy().
    engine::Image* main_ = nullptr;
    std::string mainCaption_;
    engine::Image* plates_[2] = {nullptr, nullptr};
    std::string said_;
};

}  // namespace

// The class is local to this file; callers get it only as an engine::Scene.
std::unique_ptr<engine::Scene> makeGameTwoPlayers(Game& game) {
    return std::make_unique<GameTwoPlayers>(game);
}

}  // namespace hangman
