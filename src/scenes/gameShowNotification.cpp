#include <algorithm>
#include <cmath>
#include <limits>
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
#include "services/notificationUnit.h"
#include "ui/assetPaths.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameShowNotification;
constexpr float kCenterX = 320;
constexpr float kSignY = 480;
constexpr float kHeaderOverlap = 4;  // the header covers the sign's top edge
constexpr float kTitleSize = 64;
constexpr float kButtonOutside = 15;  // the ok button sticks out of the sign's corner
constexpr float kButtonBody = 62;     // the caption sits on the top part of the button
constexpr float kOkSize = 56;
constexpr int kShadow = 5;
constexpr float kPictureY = 440;  // above the middle, leaving the lower half to the message
// The message keeps to the sign's light panel, clear of its dark rim (about 22 px a side).
constexpr float kMessageBox = 384, kMessageSize = 64;
constexpr float kMessageGap = 6;  // between the picture and the message
// The face is a small picture beside a coin of about 95 px and a hint of 120: it gets a
// medallion of the coin's size to stand in.
constexpr float kMedallionRadius = 48, kMedallionRim = 5;
const engine::Color kMedallionFill = engine::Color::rgb255(255, 248, 230);
const engine::Color kMedallionGold = engine::Color::rgb255(224, 157, 37);
constexpr float kCopyOffset = 3;  // the white copy sits up and left of the black message
constexpr float kSparkleY = 480;
constexpr double kSparkleMs = 1000;
constexpr double kLeaveMs = 400;
// The payload arrives from outside the game's own run; the gift is kept to a sane amount.
constexpr int kMaxGift = 1000000;

// A gift's amount: a whole number, clamped; anything else counts as nothing.
int giftValue(const nlohmann::json& payload) {
    auto it = payload.find("value");
    if (it == payload.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(kMaxGift)));
}

// The gift joins the stock as it is; only the limit of the number stops it.
int addGift(int stock, int gift) {
    constexpr int kMost = std::numeric_limits<int>::max();
    return stock > kMost - gift ? kMost : stock + gift;
}

class GameShowNotification : public Screen {
public:
    explicit GameShowNotification(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        auto& app = game_.app();
        auto& d = game_.data();
        game_.bands().recolor(0, 143, 170, 143, 171, 61);

        // The payload is read once: coming back to this screen grants nothing more.
        auto& unit = game_.notifications();
        const nlohmann::json payload = unit.notificationParameters();
        unit.clearNotificationParameters();
        std::string action;
        if (payload.is_object()) {
            auto it = payload.find("action");
            if (it != payload.end() && it->is_string()) action = it->get<std::string>();
        }
        const int value = payload.is_object() ? giftValue(payload) : 0;

        std::string label, message, picture;
        float pictureScale = 1, messageSize = kMessageSize;
        bool medallion = false;
        if (action == "restoreLifes") {
            // The lives were refilled by the splash's life check already.
            label = "restoreLifes";
            message = d.text(kScene, "life");
            picture = game_.personFolder() + "salvo.png";
            pictureScale = 0.3f;
            medallion = true;
        } else if (action == "2words") {
            label = "2words";
            message = d.text(kScene, "words") + "  " + std::to_string(value);
            picture = asset::hi("itens/liberaPalavra.png");
            pictureScale = 1.2f;
            d.allWord = addGift(d.allWord, value);
        } else if (action == "getCoins") {
            label = "3Days";
            message = d.text(kScene, "coins") + "  " + std::to_string(value);
            picture = asset::hi("gamePlay/moeda.png");
            pictureScale = 1.7f;
            d.money = addGift(d.money, value);
        }

        if (label.empty()) {
            game_.SaveGameData();
            leave();
            return;
        }
        game_.GA().SendEvent(kScene, "Notification", label);
        d.hasNotification = false;
        build(message, messageSize, picture, pictureScale, medallion);
        game_.SaveGameData();

        app.timers().after(kSparkleMs, [this](const engine::TimerEvent&) {
            game_.ShowParticle(kCenterX, kSparkleY);
        });
        listenKeys([this](const engine::KeyEvent& e) {
            bool consumed = false;
            if (backReleased(e, consumed)) leave();
            return consumed;
        });
    }

    // Said once the reader has heard the screen's name.
    void show(engine::ScenePhase phase) override {
        if (phase == engine::ScenePhase::Will) announce(said_);
    }

    void destroy() override {
        game_.ClearSceneMemory(view());
        game_.GA().SendEvent(kScene, "close", "");
    }

private:
    void build(const std::string& message, float messageSize, const std::string& picture,
               float pictureScale, bool medallion) {
        auto& res = game_.app().resources();
        const auto& d = game_.data();
        titleBackground(view(), res);

        auto& sign = view().add<engine::Image>(res, asset::hi("gameCategoria/placa.png"));
        sign.setPosition(kCenterX, kSignY);
        // The first contact counts; the ok button lies on the sign, so it counts too.
        onPress(sign, [this] { leave(); });
        const float signTop = kSignY - sign.height() / 2;
        const float signRight = kCenterX + sign.width() / 2;
        const float signBottom = kSignY + sign.height() / 2;

        auto& header = view().add<engine::Image>(res, asset::hi("interface/topPlaca.png"));
        header.setPosition(kCenterX, signTop + kHeaderOverlap - header.height() / 2);
        Shadow(view(), res, d.text(kScene, "title"), kCenterX, header.y(), kGameFont, kTitleSize,
               kShadow);

        auto& ok = view().add<engine::Image>(res, asset::hi("gameCategoria/Sim.png"));
        const float okRight = signRight + kButtonOutside, okBottom = signBottom + kButtonOutside;
        ok.setPosition(okRight - ok.width() / 2, okBottom - ok.height() / 2);
        // The sign takes the tap; its button is what the eye goes to.
        focusable(ok, "OK", [this] { leave(); });
        setScreenName(d.text(kScene, "title"));
        said_ = message;
        Shadow(view(), res, "ok", ok.x(), okBottom - ok.height() + kButtonBody / 2, kGameFont,
               kOkSize, kShadow);

        float pictureH = 0;
        if (medallion) {
            auto& disc = view().add<engine::Circle>(kMedallionRadius);
            disc.setPosition(kCenterX, kPictureY);
            disc.setFillColor(kMedallionFill);
            disc.setStrokeColor(kMedallionGold);
            disc.setStrokeWidth(kMedallionRim);
            pictureH = 2 * kMedallionRadius + kMedallionRim;
        }
        auto& reward = view().add<engine::Image>(res, picture);
        reward.setPosition(kCenterX, kPictureY);
        reward.setScale(pictureScale, pictureScale);
        pictureH = std::max(pictureH, reward.height() * pictureScale);

        // The message has the sign below the picture, clear of the ok button and the rim.
        const float top = kPictureY + pictureH / 2 + kMessageGap;
        const float bottom = ok.y() - ok.height() / 2;
        auto& area = view().add<engine::Rect>(kMessageBox, bottom - top);
        area.setPosition(kCenterX, (top + bottom) / 2);
        area.setVisible(false);
        const engine::TextStyle style{kGameFont, messageSize, engine::TextAlign::Center, 0};
        auto& shade = view().add<engine::Text>(res, message, style);
        shade.setPosition(kCenterX, area.y());
        shade.setColor(engine::Color::black());
        auto& text = view().add<engine::Text>(res, message, style);
        text.setPosition(kCenterX - kCopyOffset, area.y() - kCopyOffset);
        fitText(text, area, {kCopyOffset, kCopyOffset}, &shade);
    }

    void leave() {
        if (leaving_) return;
        leaving_ = true;
        game_.gotoScene(sceneId::gameTitle, leaveEffect(), kLeaveMs);
    }

    std::string said_;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameShowNotification(Game& game) {
    return std::make_unique<GameShowNotification>(game);
}

}  // namespace hangman
