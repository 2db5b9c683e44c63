/*
 * Shows five language plates and stores the one picked. create draws a row for each entry of
 * kChoices and ties its plate to choose, which writes the code into the game data, saves it and
 * fades to the next scene. chosen_ lets that happen once per screen object, however many plates
 * are pressed.
 */
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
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

constexpr const char* kScene = sceneId::gameLanguageSelector;
constexpr int kBrownR = 153, kBrownG = 76, kBrownB = 0;
constexpr float kPlateYScale = 1.4f;
constexpr float kFlagX = 180;
constexpr float kCaptionSize = 60;
constexpr double kLanguageFadeMs = 1000;

struct Choice {
    const char* code;
    const char* caption;
    const char* flag;
    // Rows stand 135 units apart: 210, 345, 480, 615 and 750, centred on 480, the middle of the
    // 960-unit screen.
    float y;
    float captionX;  // each caption sits where it looks centred beside the flag
};

constexpr Choice kChoices[] = {
    {"BR", "Português", "br.png", 210, 350}, {"ES", "Español", "es.png", 345, 320},
    {"FR", "Français", "fr.png", 480, 327},  {"IT", "Italiano", "it.png", 615, 325},
    {"US", "English", "us.png", 750, 315},
};

class GameLanguageSelector : public Screen {
public:
    explicit GameLanguageSelector(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        game_.bands().recolor(kBrownR, kBrownG, kBrownB, kBrownR, kBrownG, kBrownB);
        auto& res = app_.resources();
        auto& v = view();

        auto& bg = v.add<engine::Rect>(640.0f, 960.0f);
        bg.setPosition(320, 480);
        bg.setFillColor(engine::Color::rgb255(kBrownR, kBrownG, kBrownB));

        // No language is chosen yet: the screen is named in all of them.
        setScreenName("Idioma / Language / Langue / Lingua");
        for (const Choice& c : kChoices) {
            auto& plate = v.add<engine::Image>(res, asset::hi("interface/topPlaca.png"));
            plate.setYScale(kPlateYScale);
            plate.setPosition(320, c.y);
            auto& flag = v.add<engine::Image>(res, asset::graphic(std::string("flags/") + c.flag));
            flag.setPosition(kFlagX, c.y);
            Shadow(v, res, c.caption, c.captionX, c.y, kGameFont, kCaptionSize, 5);
            // Held by value in the handler, so each plate keeps its own code after the loop has
            // moved on.
            const std::string code = c.code;
            onPress(plate, [this, code] { choose(code); });
            focusable(plate, c.caption);
        }

        // The first choice cannot be skipped: the back key does nothing here.
        listenKeys([](const engine::KeyEvent& e) { return e.name == "back"; });
    }

    void destroy() override { game_.ClearSceneMemory(view()); }

private:
    void choose(const std::string& code) {
        // The fade lasts 1000 ms; a second plate pressed meanwhile would overwrite the saved
        // language and ask for the scene change again.
        if (chosen_) return;
        chosen_ = true;
        auto& d = game_.data();
        d.language = code;
        d.languageSelected = code;
        // Saved once both fields are set and before the scene change, so the save does not depend
        // on the fade running to its end.
        game_.SaveGameData();
        click("BTLanguage");
        game_.gotoScene(sceneId::gamePrivacityPolice, "fade", kLanguageFadeMs);
    }

    bool chosen_ = false;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameLanguageSelector(Game& game) {
    return std::make_unique<GameLanguageSelector>(game);
}

}  // namespace hangman
