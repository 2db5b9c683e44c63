/*
 * Asks the player to rate the game and records the answer. The stars and the first button lead to
 * rate(), which marks the game as rated and opens the store link; the second button leads to
 * later(), which puts the question off; the back key leaves without recording an answer. All three
 * paths set leaving_, save the game data and fade to the title. leaving_ is what keeps a second
 * press from running another path during the fade.
 */
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "ui/assetPaths.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::goToRating;
constexpr float kCenterX = 320;
// The sky holds the message, the stars sit below the background's sun, the buttons on the
// grass, so the screen is filled from top to bottom.
constexpr float kMessageY = 200, kMessageSize = 80, kMessageMargin = 24;
// The left edges are 70, 170, 270, 370 and 470.
constexpr float kStarsLeft = 70, kStarsGap = 100, kStarsTop = 460;  // top-left corners
constexpr int kStars = 5;
constexpr float kRateY = 660, kLaterY = 800;

constexpr float kPlateXScale = 0.8f, kPlateYScale = 1.2f;
constexpr float kButtonTextSize = 60;
constexpr float kPlateRim = 14;  // the plate's dark border and its nails
constexpr double kBackFadeMs = 400;

struct RatingTexts {
    const char* message;
    const char* rate;
    const char* later;
};

// The texts are built in, not read from the translation tables. Any language other than the four
// named gets the Portuguese ones. The pointers refer to string literals, so they stay valid after
// the return.
RatingTexts ratingTexts(const std::string& language) {
    if (language == "ES") return {"¡VALORA NUESTRO JUEGO!", "VALORAR", "MÁS TARDE"};
    // French sets a non-breaking space before "!".
    if (language == "FR") return {"NOTEZ NOTRE JEU\u00a0!", "NOTER", "PLUS TARD"};
    if (language == "IT") return {"VOTA IL NOSTRO GIOCO!", "VOTA", "PIÙ TARDI"};
    if (language == "US") return {"RATE OUR GAME!", "RATE", "LATER"};
    return {"AVALIE NOSSO JOGO!", "AVALIAR", "DEPOIS"};
}

class GoToRating : public Screen {
public:
    explicit GoToRating(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        auto& app = game_.app();
        auto& res = app.resources();
        const RatingTexts texts = ratingTexts(game_.data().language);
        setScreenName(texts.message);
        game_.bands().recolor(0, 143, 170, 143, 171, 61);

        auto& bg = titleBackground(view(), res);
        auto& message = view().add<engine::Text>(
            res, texts.message,
            engine::TextStyle{kGameFont, kMessageSize, engine::TextAlign::Center, 0});
        message.setPosition(kCenterX, kMessageY);
        // The message has no wrap width, so it is fitted to the background with 24 to spare at
        // each side; the translations differ in length.
        fitText(message, bg, {kMessageMargin, 0});

        // Every star rates: there is no choice of a number of stars.
        for (int i = 0; i < kStars; ++i) {
            auto& star = view().add<engine::Image>(res, asset::hi("itens/estrelaAcesa.png"));
            // Anchored at the top-left corner, to match the star constants, which are corners and
            // not centres.
            star.setAnchor(0, 0);
            star.setPosition(kStarsLeft + kStarsGap * static_cast<float>(i), kStarsTop);
            onRelease(star, [this] { rate(); });
        }
        // The order of these two calls is the focus order. The stars are not made focusable; the
        // rate button does the same as they do.
        button(texts.rate, kRateY, [this] { rate(); });
        button(texts.later, kLaterY, [this] { later(); });

        listenKeys([this](const engine::KeyEvent& e) {
            bool consumed = false;
            // backReleased() runs before leaving_ is looked at, so consumed is set, and the key
            // reported as handled, even when the screen is already leaving.
            if (backReleased(e, consumed) && !leaving_) {
                leaving_ = true;
                // Unlike later(), this touches neither gameRated nor the two rating counters.
                game_.SaveGameData();
                game_.gotoScene(sceneId::gameTitle, "fade", kBackFadeMs);
            }
            return consumed;
        });
    }

    void destroy() override { game_.ClearSceneMemory(view()); }

private:
    // Once a choice is made the screen is leaving and takes no second one.
    template <class F>
    void onRelease(engine::DisplayObject& control, F action) {
        // Inside the class this method hides the free function of the same name, so the call has
        // to be qualified to reach it. The action is copied into the listener because it runs long
        // after this call has returned.
        hangman::onRelease(control, [this, action] {
            if (!leaving_) action();
        });
    }

    template <class F>
    void button(const char* text, float y, F action) {
        auto& res = game_.app().resources();
        auto& plate = picture(view(), res, "interface/topPlaca.png", kCenterX, y);
        // The plate is stretched before the caption is fitted to it, so the caption is measured
        // against the plate as shown.
        plate.setScale(kPlateXScale, kPlateYScale);
        onRelease(plate, action);
        focusable(plate, text);
        auto& caption = view().add<engine::Text>(
            res, text, engine::TextStyle{kGameFont, kButtonTextSize, engine::TextAlign::Center, 0});
        caption.setPosition(kCenterX, y);
        fitText(caption, plate, {kPlateRim, kPlateRim});
    }

    void rate() {
        // Set first, so nothing that follows can be started twice by another press.
        leaving_ = true;
        auto& d = game_.data();
        d.gameRated = true;
        d.countRating = 0;
        click("RATED");
        // Saved before the store opens, so the answer counts even if the player never returns.
        game_.SaveGameData();
        game_.app().urls().open(d.linkToRating);
        game_.gotoScene(sceneId::gameTitle, "fade");
    }

    void later() {
        leaving_ = true;
        auto& d = game_.data();
        click("Desisted");
        // Each "later" raises maxCountRating by one, 3 becoming 4 for example, and starts
        // countRating again from 0. Both must change before SaveGameData() or the answer would not
        // be stored.
        d.maxCountRating += 1;
        d.countRating = 0;
        game_.SaveGameData();
        game_.gotoScene(sceneId::gameTitle, "fade");
    }
};

}  // namespace

// Hands the scene out as an engine::Scene, since the class is local to this file.
std::unique_ptr<engine::Scene> makeGoToRating(Game& game) {
    return std::make_unique<GoToRating>(game);
}

}  // namespace hangman
