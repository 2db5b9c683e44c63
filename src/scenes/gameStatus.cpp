#include <cmath>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game.h"
#include "rules/functions.h"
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

constexpr const char* kScene = sceneId::gameStatus;

constexpr float kPanelY = 540;
constexpr float kTitleY = 218;
constexpr float kColumns[] = {140, 320, 500};  // the three boxes of a row
constexpr float kBoxW = 170, kBoxH = 120, kWideBoxW = 280;
constexpr float kTallBoxH = 150;
constexpr float kCaptionSize = 26;
constexpr float kValueSize = 56;
constexpr float kHeadingW = 520, kHeadingH = 50;

// Section headings and the centre row of their boxes.
constexpr float kLevelHeadY = 285, kLevelRowY = 380;
constexpr float kStatsHeadY = 488, kStatsRowY = 572;
constexpr float kMiniHeadY = 672, kMiniRowY = 756;

const engine::Color kTitleYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kHeadingCream = engine::Color::rgb255(255, 255, 200);
const engine::Color kDark = engine::Color::rgb255(76, 31, 0);

class GameStatus : public Screen {
public:
    explicit GameStatus(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        // The category screen saved right before opening this one, so this reads the same
        // state back; it is the state of the file that is shown.
        game_.LoadGameData();
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        game_.audioManager().PlayMusic("arcade_puzzler.mp3", true);
        setScreenName(text("titulo", "1"));
        build();
        listenBack([this] { leave(); });
    }

    // A reader hears the boards as a seeing player reads them, heading by heading,
    // once it has heard the screen's name.
    void show(engine::ScenePhase phase) override {
        if (phase == engine::ScenePhase::Will) announce(summary_);
    }

    void destroy() override {
        // Only leaving the screen books it: a run that ends here writes nothing more.
        if (app_.quitting()) return;
        game_.SaveGameData();
        game_.usedMemory(kScene, "Exit");
        clouds_.reset();
        game_.ClearSceneMemory(view());
    }

private:
    std::string text(const std::string& key, const std::string& number) const {
        return game_.data().text(kScene, key, number);
    }

    engine::Text& label(const std::string& s, float x, float y, float size, engine::Color color) {
        auto& t = view().add<engine::Text>(res(), s, engine::TextStyle{kGameFont, size});
        t.setColor(color);
        t.setPosition(x, y);
        return t;
    }

    // A long category name shrinks to the panel's inner width.
    void heading(const std::string& s, float y) {
        auto& room = view().add<engine::Rect>(kHeadingW, kHeadingH);
        room.setPosition(320, y);
        room.setVisible(false);
        summary_ += s + ". ";
        const ShadowPair t = Shadow(view(), res(), s, 320, y, kGameFont, 38, 1);
        t.white.setColor(kHeadingCream);
        fitShadowed(t, room);
    }

    // A cream box with one or two caption lines over a large value.
    // Boxes of one row share the tall height when any of them needs two caption lines.
    void box(float x, float y, const std::string& caption, long long value,
             const std::string& caption2 = "", bool tall = false, float w = kBoxW) {
        const float h = caption2.empty() && !tall ? kBoxH : kTallBoxH;
        auto& b = view().add<engine::Image>(res(), asset::hi("shop/box.png"), w, h);
        b.setPosition(x, y);
        const float top = y - h / 2;
        label(caption, x, top + 24, kCaptionSize, kDark);
        if (!caption2.empty()) label(caption2, x, top + 50, kCaptionSize, kDark);
        label(std::to_string(value), x, y + h / 2 - 38, kValueSize, kDark);
        summary_ += caption + (caption2.empty() ? "" : " " + caption2) + ": " +
                    std::to_string(value) + ". ";
    }

    void build() {
        const auto& d = game_.data();
        auto& rec = game_.data().current();

        // The band is laid out like the category screen's but never advanced here.
        clouds_ = titleBackdrop(view(), res(), 50);
        auto& back = menuBar(view(), res());
        onRelease(
            back, [this] { backButton(); }, false);
        focusable(back, spoken(game_.data(), "voltar"));
        // The bar holds the coins here too, as on every screen the player comes from.
        {
            using namespace menuBarLayout;
            picture(view(), res(), "gamePlay/moeda.png", kCoinX, kBarY);
            auto& coins = label(std::to_string(d.money), kCoinX + kCountGap, kBarY, kCountSize,
                                engine::Color::white());
            coins.setAnchor(0, 0.5f);
        }

        picture(view(), res(), "shop/placa_shopping.png", 320, kPanelY);
        Shadow(view(), res(), text("titulo", "1"), 320, kTitleY, kGameFont, 52, 1)
            .white.setColor(kTitleYellow);

        heading(text("titulo", "2"), kLevelHeadY);
        box(kColumns[0], kLevelRowY, text("level", "1"), rec.level.id, "", true);
        box(kColumns[1], kLevelRowY, text("level", "2"), rec.level.id + 1, "", true);
        box(kColumns[2], kLevelRowY, text("level", "3"), rec.level.destino - rec.level.count,
            text("level", "4"));

        Statistic st;
        if (const Statistic* s = game_.categories().statistic(d.idCategory)) st = *s;
        // Which category: the one on screen in the browser, named as its sign names it.
        heading(Replace(text("titulo", "3"), "<@NAME>",
                        Captilization(game_.categories().name(d.idCategory))),
                kStatsHeadY);
        box(kColumns[0], kStatsRowY, text("statistic", "1"), st.acertos + st.erros);
        box(kColumns[1], kStatsRowY, text("statistic", "2"), st.acertos);
        box(kColumns[2], kStatsRowY, text("statistic", "3"), st.erros);

        heading(text("titulo", "4"), kMiniHeadY);
        // Alone in its row, it is wide enough for the caption and its unit.
        box(320, kMiniRowY, text("miniGame_01", "1"), std::llround(std::floor(d.kmPercorrido)), "",
            false, kWideBoxW);
    }

    void backButton() {
        if (leaving_) return;
        game_.SaveGameData();
        game_.audioManager().PlaySound("button");
        leave();
    }

    void leave() {
        if (leaving_) return;
        click("BTCategory");
        Screen::leave(sceneId::gameCategory);
    }

    std::unique_ptr<Parallax> clouds_;
    std::string summary_;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameStatus(Game& game) {
    return std::make_unique<GameStatus>(game);
}

}  // namespace hangman
