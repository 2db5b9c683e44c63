/*
 * Shows the full-screen house banner: a downloaded picture, a store button and a close button that
 * opens only after a countdown. create() draws the backdrop and starts the download; its reply
 * either builds the controls and, after the fade-in, starts the one-second ticks, or ends the
 * screen. countdown_ is the lock: leave() refuses until it is 0, so the failure paths zero it
 * first. Store and close both ask BannerZarn for the next banner on the way out, and leaving_ lets
 * just one exit through.
 */
#include <cstdint>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game.h"
#include "gameConfigKeys.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "services/bannerZarn.h"
#include "ui/screenKit.h"

namespace hangman {

namespace {

constexpr int kCountdownSeconds = 5;
constexpr double kTickMs = 1000;
constexpr double kBannerFadeMs = 500;  // the tween default of the phone engines
constexpr float kFadeFrom = 0.1f;
constexpr int kGuardMax = 30;    // frames counted since the last accepted touch
constexpr int kGuardReady = 25;  // a touch counts only after 26 frames (about 0.43 s)
constexpr float kTitleX = 320, kTitleY = 100, kTitleWrap = 540, kTitleSize = 70;
constexpr float kTitleShadow = 5;
constexpr float kButtonX = 310, kButtonY = 900, kButtonW = 400, kButtonH = 70;
constexpr float kButtonRadius = 10, kButtonBorder = 4, kButtonTextSize = 50;
constexpr float kCloseX = 590, kCloseY = 50, kCloseRadius = 40, kCloseBorder = 3;
constexpr float kCloseDim = 0.3f;
constexpr float kCountSize = 40;
constexpr float kBarW = 45, kBarH = 8;
constexpr engine::Color kButtonRed = engine::Color::rgb255(210, 30, 30);
constexpr engine::Color kBackdrop = engine::Color::rgb255(20, 20, 28);

class ShowBannerZarn : public Screen {
public:
    explicit ShowBannerZarn(Game& game)
        : Screen(game, sceneId::showBannerZarn), banner_(game.bannerZarn()) {}

    void create(const nlohmann::json&) override {
        game_.GA().SendScreen("Zarn BANNER");
        if (!banner_.usable()) {
            game_.GA_zarnBanner().logEvent("ADS", "SERVER ERROR");
            // leave() turns back while countdown_ is not 0, and it starts at 5, so without this
            // the screen would stay up with nothing on it.
            countdown_ = 0;
            game_.bannerManager().ForceShowInterstitial();
            leave();
            return;
        }
        game_.audioManager().StopMusic();
        setScreenName(spoken(game_.data(), "anuncio"));
        auto& backdrop = view().add<engine::Rect>(640.0f, 960.0f);
        backdrop.setPosition(320, 480);
        backdrop.setFillColor(kBackdrop);
        countdown_ = kCountdownSeconds;

        requestPicture();
        game_.GA_zarnBanner().logEvent("ADS", "REQUEST", KEY_BannerZarn(game_.platform()));

        listenFrames([this](const engine::FrameEvent&) {
            if (guard_ < kGuardMax) ++guard_;
        });
        // Both phases of the key answer true even while leave() refuses, so a back press during
        // the countdown is claimed here and does nothing.
        listenKeys([this](const engine::KeyEvent& e) {
            if (e.name != "back" && e.name != "escape") return false;
            if (e.phase == engine::KeyPhase::Up) leave();
            return e.phase == engine::KeyPhase::Down || e.phase == engine::KeyPhase::Up;
        });
    }

    void destroy() override {
        auto& app = game_.app();
        // A reply arriving after the screen is gone must find nobody to call.
        if (download_) app.net().cancel(download_);
        game_.ClearSceneMemory(view());
    }

private:
    void requestPicture() {
        auto& app = game_.app();
        const std::string file = banner_.pictureFileName();
        const auto dest = app.files().fullPath(engine::Folder::Temporary, file);
        if (!dest) {
            pictureFailed();
            return;
        }
        engine::HttpOptions options;
        options.timeoutMs = BannerZarn::kTimeoutMs;
        options.maxBytes = BannerZarn::kMaxPictureBytes;
        // The closure keeps its own copies of the file name and path because the locals are gone
        // when the reply comes.
        download_ = app.net().download(banner_.pictureUrl(), *dest, options,
                                       [this, file, path = *dest](const engine::HttpResult& r) {
                                           // The request is over, so destroy() must not cancel
                                           // this id.
                                           download_ = 0;
                                           // The file is read back to check its PNG header before
                                           // Image opens it; a reply that is ok but holds
                                           // something else ends as a failure.
                                           const auto bytes = game_.app().files().readText(
                                               engine::Folder::Temporary, file);
                                           if (r.ok && bytes && acceptableBannerPicture(*bytes))
                                               pictureArrived(path);
                                           else
                                               pictureFailed();
                                       });
    }

    void pictureFailed() {
        game_.GA_zarnBanner().logEvent("ADS", "ERROR");
        countdown_ = 0;
        leave();
    }

    void pictureArrived(const std::string& path) {
        auto& app = game_.app();
        auto& res = app.resources();
        // Behind every control, just above the backdrop.
        auto& picture = view().addAt<engine::Image>(1, res, path);
        picture.setPosition(320, 480);
        picture.setAlpha(kFadeFrom);
        // The ticks start only when the picture is fully visible, so the close button opens about
        // 500 + 5 x 1000 = 5500 ms after the picture arrives.
        app.tweens().to(picture, {.alpha = 1.0f}, kBannerFadeMs, engine::Easing::Linear, 0, [this] {
            game_.app().timers().after(
                kTickMs, [this](const engine::TimerEvent&) { tick(); }, kCountdownSeconds);
        });

        engine::TextStyle title{"", kTitleSize, engine::TextAlign::Center, kTitleWrap, true};
        // The shadow goes in first so that the name is drawn over it; it sits 5 units right and
        // down, at 325, 105.
        auto& shade = view().add<engine::Text>(res, banner_.nameAPP(), title);
        shade.setColor(engine::Color::black());
        shade.setAlpha(0.7f);
        shade.setPosition(kTitleX + kTitleShadow, kTitleY + kTitleShadow);
        auto& name = view().add<engine::Text>(res, banner_.nameAPP(), title);
        name.setPosition(kTitleX, kTitleY);

        // The border is a white plate under the red one: stroked rounded rectangles do
        // not draw their ring in this engine build.
        auto& button = view().add<engine::RoundedRect>(kButtonW + 2 * kButtonBorder,
                                                       kButtonH + 2 * kButtonBorder,
                                                       kButtonRadius + kButtonBorder);
        button.setPosition(kButtonX, kButtonY);
        button.setFillColor(engine::Color::white());
        // The plate is 400 + 2 x 4 = 408 wide and 78 high, so this face at the same position
        // leaves a rim of 4 on each side.
        auto& face = view().add<engine::RoundedRect>(kButtonW, kButtonH, kButtonRadius);
        face.setPosition(kButtonX, kButtonY);
        face.setFillColor(kButtonRed);
        auto& label = view().add<engine::Text>(
            res, "Download",
            engine::TextStyle{"", kButtonTextSize, engine::TextAlign::Center, 0, true});
        label.setPosition(kButtonX, kButtonY);
        for (engine::DisplayObject* o : {static_cast<engine::DisplayObject*>(&button),
                                         static_cast<engine::DisplayObject*>(&face),
                                         static_cast<engine::DisplayObject*>(&label)}) {
            o->setAlpha(kFadeFrom);
            app.tweens().to(*o, {.alpha = 1.0f}, kBannerFadeMs);
        }
        // The touch handler sits on the plate, the largest of the three parts; the face and label
        // have none. accept() comes after the phase test because a successful call uses up the
        // guard.
        button.setTouchHandler([this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && accept()) onDownload();
            return true;
        });

        // Kept in o_ because tick() changes both later. There is no touch handler yet: during the
        // countdown the circle is only a dim frame for the digit.
        o_.close = &view().add<engine::Circle>(kCloseRadius);
        o_.close->setPosition(kCloseX, kCloseY);
        o_.close->setFillColor(engine::Color::white());
        o_.close->setStrokeColor(engine::Color::white());
        o_.close->setStrokeWidth(kCloseBorder);
        o_.close->setAlpha(kCloseDim);
        o_.count = &view().add<engine::Text>(
            res, std::to_string(countdown_),
            engine::TextStyle{"", kCountSize, engine::TextAlign::Center, 0});
        o_.count->setPosition(kCloseX, kCloseY);
        focusable(button, "Download");
        // It closes only once the countdown is over, as a tap does.
        focusable(*o_.close, spoken(game_.data(), "fechar")).enabled = [this] {
            return countdown_ == 0;
        };
    }

    // Takes the digit from 5 down to 0; the last step swaps it for a cross and only then makes the
    // circle touchable.
    void tick() {
        if (countdown_ <= 0) return;
        --countdown_;
        o_.count->setText(std::to_string(countdown_));
        if (countdown_ > 0) return;
        o_.count->setVisible(false);
        o_.close->setAlpha(1);
        o_.close->setStrokeColor(engine::Color::black());
        // Two bars of 45 by 8 on one centre, turned 45 and 135 degrees, cross at right angles and
        // draw the X.
        for (float angle : {45.0f, 135.0f}) {
            auto& bar = view().add<engine::Rect>(kBarW, kBarH);
            bar.setFillColor(engine::Color::black());
            bar.setPosition(kCloseX, kCloseY);
            bar.setRotation(angle);
        }
        o_.close->setTouchHandler([this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && accept()) onClose();
            return true;
        });
    }

    // The guard keeps a touch meant for the previous screen from counting here.
    bool accept() {
        // A count of 25 is refused and 26 passes. The reset makes the next touch wait another 26
        // frames, so a quick double tap counts once.
        if (guard_ <= kGuardReady) return false;
        guard_ = 0;
        return true;
    }

    // Saves, reports the id, then asks for the next banner; the report comes first because the
    // reply replaces the record the id is read from.
    void onClose() {
        game_.SaveGameData();
        game_.GA_zarnBanner().logEvent("ADS", "CLOSED", banner_.bannerID());
        banner_.zarnBannerInternalListener();
        leave();
    }

    // Works during the countdown too: the player asked for the store.
    void onDownload() {
        if (leaving_) return;
        // Set here instead of through leave(), which would refuse while the countdown still runs.
        // From now on the back key cannot start a second exit.
        leaving_ = true;
        game_.audioManager().PlaySound("click");
        const std::string bannerID = banner_.bannerID();
        game_.app().urls().open(banner_.storeLink());
        game_.GA_zarnBanner().logEvent("ADS", "CLICKED", bannerID);
        banner_.zarnBannerInternalListener();
        game_.gotoScene(returnScene(), leaveEffect());
    }

    // The back key cannot cut the countdown short.
    void leave() {
        // Uses the flag inherited from Screen but hides its leave(): the target is fixed and the
        // scene change is not given kFadeMs.
        if (countdown_ != 0 || leaving_) return;
        leaving_ = true;
        game_.audioManager().PlaySound("click");
        game_.gotoScene(returnScene(), leaveEffect());
    }

    // The screen that asked for the banner; a start straight into it has none to go back to.
    std::string returnScene() const {
        const std::string& scene = game_.data().zarnBanner.scene;
        // Its own id is turned down too, or closing the banner would open it again.
        if (!scene.empty() && scene != sceneId::showBannerZarn) return scene;
        return sceneId::gameTitle;
    }

    struct Objects {
        engine::Circle* close = nullptr;
        engine::Text* count = nullptr;
    };

    BannerZarn& banner_;
    Objects o_;
    engine::RequestId download_ = 0;
    int countdown_ = kCountdownSeconds;
    int guard_ = 0;
};

}  // namespace

std::unique_ptr<engine::Scene> makeShowBannerZarn(Game& game) {
    return std::make_unique<ShowBannerZarn>(game);
}

}  // namespace hangman
