#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/platform/browser.h"
#include "game.h"
#include "rules/functions.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "state/categories.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameTitle;

constexpr float kLogoX = 320, kLogoY = 150;
// The figure hangs from the beam under the sign.
constexpr float kPersonDx = -114, kPersonDy = 84;
constexpr float kPersonPivotX = 0.388f;
constexpr int kPersonW = 303, kPersonH = 616;

constexpr float kSwayStart = 0.02f;  // degrees a frame
// Five frames' turn: the feet, 640 px from the pivot, move a pixel.
constexpr float kSwayDrawStep = 0.1f;
constexpr float kSwayMin = -2, kSwayMax = 7;
// Where the figure rests when motion is kept down.
constexpr float kSwayRest = (kSwayMin + kSwayMax) / 2;
constexpr int kBlinkMinMs = 1000, kBlinkMaxMs = 10000;
constexpr double kEyesClosedMs = 300;

constexpr double kTrackingEveryMs = 1500;
constexpr int kTrackingTries = 10;  // the platform shows its dialog once at most

constexpr float kCreditX = 320, kCreditY = 920, kCreditSize = 60;
constexpr float kVersionX = 587, kVersionY = 285, kVersionSize = 30;
constexpr float kButtonX = 535;
constexpr float kButtonScale = 0.8f;
constexpr float kButtonTextSize = 40;
constexpr float kButtonBodyDy = -5;  // the pill's body is its top 70 of 80 px
constexpr float kButtonRimX = 16, kButtonRimY = 4;
// The game's own additions under the three main buttons: a little lower and slimmer, so
// both fit above the maker's line.
constexpr float kExtraScaleY = 0.8f;
constexpr float kTwoPlayersY = 762, kMyWordsY = 838;
// The accessibility panel's button: the column is full, so it hangs in the sky between the
// rope and the sun, clear of the swinging figure's head and of the version note.
constexpr float kAccessX = 342, kAccessY = 300;
constexpr float kTestRowX = 40, kTestGap = 30;
// The browser build's note of a new version: under the sun, above the play button.
constexpr float kUpdateX = 535, kUpdateY = 420, kUpdateW = 200, kUpdateH = 44;

// The voice for a content language; the codes name countries.
std::string speechLanguage(const std::string& code) {
    if (code == "BR") return "pt-BR";
    if (code == "US") return "en-US";
    std::string tag;
    for (const char c : code) tag += static_cast<char>(c - 'A' + 'a');
    return tag;
}

class GameTitle : public Screen {
public:
    explicit GameTitle(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        game_.GA().SendScreen(kScene);
        game_.audioManager().PlayMusic("titleScreen.mp3", true);

        setScreenName(game_.appGameName());
        app_.speech().setLanguage(speechLanguage(game_.data().language));
        build();
        if (game_.platform() == Platform::IOS) askTracking();

        listenFrames([this](const engine::FrameEvent&) { step(); });
        listenKeys([this](const engine::KeyEvent& e) { return onKey(e); });
    }

    void destroy() override {
        // The clouds were built on this view, so they are released before the view is cleared.
        o_.clouds.reset();
        game_.ClearSceneMemory(view());
    }

private:
    struct Objects {
        std::unique_ptr<Parallax> clouds;
        // Points to the sprite that build() adds to the view; it is not owned here.
        engine::Sprite* person = nullptr;
    };

    // A white text over a black copy shifted by (dx, dy).
    void outlined(const std::string& s, float x, float y, float size, float dx, float dy) {
        const engine::TextStyle style{kGameFont, size};
        // The black copy is added first so that the white text is drawn over it.
        auto& copy = view().add<engine::Text>(res(), s, style);
        copy.setColor(engine::Color::black());
        copy.setPosition(x + dx, y + dy);
        auto& white = view().add<engine::Text>(res(), s, style);
        white.setPosition(x, y);
    }

    void build() {
        o_.clouds = titleBackdrop(view(), res(), 200);

        // Added before the logo so it is drawn behind it.
        auto sheet = engine::ImageSheet::named(
            res(), game_.personFolder() + "title.png",
            {{"open", 0, 0, kPersonW, kPersonH}, {"close", kPersonW, 0, kPersonW, kPersonH}});
        o_.person = &view().add<engine::Sprite>(
            sheet, std::vector<engine::SpriteSequence>{{"open", {1}, 0, 0}, {"close", {2}, 0, 0}});
        o_.person->setAnchor(kPersonPivotX, 0);
        o_.person->setPosition(kLogoX + kPersonDx, kLogoY + kPersonDy);
        o_.person->setSequence("open");
        if (app_.reducedMotion()) turn_ = kSwayRest;
        o_.person->setRotation(swayDrawn(turn_, kSwayDrawStep));

        picture(view(), res(), "gameTitle/gameTitle.png", kLogoX, kLogoY);

        const int year = engine::Clock::utc(app_.clock().wallSeconds()).year;
        outlined("Tolvane Works " + std::to_string(year), kCreditX, kCreditY, kCreditSize, 2, 2);
        // The desktop's derived version is empty; it shows the build's own then.
        const std::string& version = game_.appGameVersion();
        outlined("V" + (version.empty() ? std::string(kAppVersion) : version), kVersionX, kVersionY,
                 kVersionSize, 3, 5);

        mainButton(text("jogar"), 500, "BTCategory", sceneId::gameCategory);
        mainButton(text("minigame"), 590, "BTMiniGame", sceneId::gameMiniPuzzleOpen);
        mainButton(text("settings"), 680, "BTSetup", sceneId::gameSettings);
        mainButton(game_.data().text(sceneId::gameTwoPlayers, "botao"), kTwoPlayersY,
                   "BTTwoPlayers", sceneId::gameTwoPlayers, kExtraScaleY);
        // Straight to the player's own list, the last category page.
        mainButton(game_.data().text(sceneId::gameMyWords, "titulo"), kMyWordsY, "BTMyWords",
                   sceneId::gameCategory, kExtraScaleY, [this] {
                       auto& d = game_.data();
                       d.idCategory = game_.categories().myWordsCategory();
                       d.selectX = -(d.idCategory - 1) * 640.0;
                   });
        mainButton(game_.data().text(sceneId::gameAccessibility, "botao"), kAccessY,
                   "BTAccessibility", sceneId::gameAccessibility, kExtraScaleY, {}, kAccessX);

        buildTestButtons();
    }

    void mainButton(const std::string& caption, float y, std::string label, std::string next,
                    float scaleY = 1, std::function<void()> before = {}, float x = kButtonX) {
        auto& b = picture(view(), res(), "itens/roundedButton.png", x, y);
        b.setScale(kButtonScale, scaleY);
        auto& t =
            view().add<engine::Text>(res(), caption, engine::TextStyle{kGameFont, kButtonTextSize});
        t.setColor(engine::Color::black());
        t.setPosition(x, y + kButtonBodyDy * scaleY);
        fitText(t, b, {kButtonRimX, kButtonRimY * scaleY});
        onPress(b, [this, label = std::move(label), next = std::move(next),
                    before = std::move(before)] { leave(label, next, before); });
        focusable(b, caption);
    }

    void leave(const std::string& label, const std::string& next,
               const std::function<void()>& before = {}) {
        if (leaving_) return;
        if (before) before();
        click(label);
        game_.audioManager().PlaySound("button");
        Screen::leave(next);
    }

    // The ad test row exists only for the maker's debug builds.
    void buildTestButtons() {
        const bool on = game_.debugBannerZarn();
        const char* files[] = {"simpleBanner.png", "unityInterstitial.png", "zarnInterstitial.png",
                               "notification.png"};
        float x = kTestRowX;
        for (int i = 0; i < 4; ++i) {
            auto& b = view().add<engine::Image>(
                res(), asset::graphic(std::string("bannerZarn/") + files[i]));
            b.setPosition(x, 0);
            b.setAnchor(0, 0.5f);
            b.setY(static_cast<float>(KEY_BannerZarn_PositionY));
            b.setVisible(on);
            x += b.width() + kTestGap;
            onRelease(b, [this, i] { testButton(i); });
        }
    }

    void testButton(int which) {
        auto& d = game_.data();
        switch (which) {
            case 0:
                if (testBanner_)
                    game_.bannerManager().Hide("banner");
                else
                    game_.bannerManager().Show("banner", "top");
                testBanner_ = !testBanner_;
                break;
            case 1:
                d.gameExibitionBannerCounter = d.gameExibitionBannerShow + 1;
                game_.bannerManager().Show("interstitial");
                break;
            case 2: {
                if (leaving_) return;
                d.gameExibitionBannerCounter = d.gameExibitionBannerShow + 1;
                d.zarnBanner.count = 1;
                d.zarnBanner.exhibitionCount = 1;
                game_.SaveGameData();
                d.zarnBanner.scene = kScene;
                leaving_ = true;
                const std::string fade = leaveEffect();
                if (game_.online() && game_.bannerManager().Show("interstitial") == true)
                    game_.gotoScene(sceneId::showBannerZarn, fade);
                else
                    game_.gotoScene(kScene, fade);
                break;
            }
            default:
                game_.CancellAllNotifications();
                game_.SetNotification("Notification Test", {{"action", "nothing"}}, "1M");
                break;
        }
    }

    // Asked again and again because the platform may not be ready at the first call.
    void askTracking() {
        auto& tracking = app_.tracking();
        // The status is read once, before the timer starts; the ticks call request() without
        // looking at it again. The first comes after 1.5 s and the tenth after about 15 s. The
        // answer is ignored.
        if (tracking.status() != "notDetermined") return;
        app_.timers().after(
            kTrackingEveryMs,
            [this](const engine::TimerEvent&) {
                app_.tracking().request([](const std::string&) {});
            },
            kTrackingTries);
    }

    // A new version of the browser build is ready: a tap here starts it, as the next start
    // would. Only on the title, never during a match.
    void announceUpdate() {
        if (updateShown_ || !engine::browser::updateReady()) return;
        updateShown_ = true;
        auto& box = view().add<engine::RoundedRect>(kUpdateW, kUpdateH, kUpdateH / 2);
        box.setFillColor(engine::Color::rgb255(43, 43, 58));
        box.setAlpha(0.85f);
        box.setPosition(kUpdateX, kUpdateY);
        auto& note =
            view().add<engine::Text>(res(), text("newVersion"), engine::TextStyle{kGameFont, 28});
        note.setPosition(kUpdateX, kUpdateY);
        fitText(note, box, {14, 4});
        const auto apply = [this] {
            game_.audioManager().PlaySound("button");
            engine::browser::applyUpdate();
        };
        onRelease(box, apply);
        focusable(box, text("newVersion"), apply);
    }

    void step() {
        o_.clouds->Update();
        announceUpdate();

        // Still or not, the blink keeps its draws and timers: the word draws that follow
        // share the generator.
        if (eyeRestart_) {
            eyeRestart_ = false;
            const int wait = RandomInt(game_.rng(), kBlinkMinMs, kBlinkMaxMs);
            app_.timers().after(wait, [this](const engine::TimerEvent&) {
                if (!app_.reducedMotion()) o_.person->setSequence("close");
                app_.timers().after(kEyesClosedMs, [this](const engine::TimerEvent&) {
                    if (o_.person->sequence() != "open") o_.person->setSequence("open");
                    eyeRestart_ = true;
                });
            });
        }

        if (app_.reducedMotion()) {
            turn_ = kSwayRest;
        } else {
            turn_ += sway_;
            if (turn_ < kSwayMin || turn_ > kSwayMax) sway_ = -sway_;
        }
        o_.person->setRotation(swayDrawn(turn_, kSwayDrawStep));
    }

    bool onKey(const engine::KeyEvent& e) {
        // Both phases of the back key are consumed, but the app quits only on release; other keys
        // are passed on.
        if (e.name != "back") return false;
        if (e.phase == engine::KeyPhase::Up) app_.quit();
        return true;
    }

    Objects o_;
    bool eyeRestart_ = true;
    bool updateShown_ = false;
    float sway_ = kSwayStart;
    float turn_ = 0;  // the figure's angle; it is drawn in whole steps
    bool testBanner_ = false;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameTitle(Game& game) {
    return std::make_unique<GameTitle>(game);
}

}  // namespace hangman
