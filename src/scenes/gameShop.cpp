/*
 * Runs the item shop, where a row is paid for with coins or earned by watching a video. A tap goes
 * through decideShopTap, which picks between buying, a lives-full alert, a video offer or nothing.
 * An accepted offer records its row in pendingVideo_, and the frame listener polls the ad manager
 * until the video has been watched, then makes the grant. The same listener follows the life timer
 * and swaps the life row's price for a countdown. Stock, coins and spoken labels are all read from
 * the game data, so they are refreshed after that data changes.
 */
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game.h"
#include "rules/functions.h"
#include "rules/shopRules.h"
#include "scenes/sceneIds.h"
#include "scenes/sceneParams.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameShop;

// Top bar
using namespace menuBarLayout;

// Title, board and the plaque to the character shop
constexpr float kTitleY = 150;
constexpr float kBoardY = 555;
constexpr float kBoardW = 600, kBoardH = 700;
constexpr float kPlaqueY = 905;

// Rows: icon on the left, description and price in the middle, stock box on the right.
constexpr float kFirstRowY = 292;
constexpr float kRowStep = 128;
constexpr float kIconX = 100;
constexpr float kIconScale = 0.95f;
constexpr float kFaceScale = 0.5f;  // the 200-unit face matches the 100-unit item icons
constexpr float kTextX = 168;       // left edge of description and price
constexpr float kTextW = 230;
constexpr float kHelpDy = -22;
constexpr float kPriceDy = 30;
constexpr float kSmallCoinScale = 0.55f;
constexpr float kBoxX = 498;
constexpr float kBoxW = 150, kBoxH = 106;
constexpr float kCountdownW = 250, kCountdownH = 96;

const engine::Color kTitleYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kCream = engine::Color::rgb255(255, 255, 200);
const engine::Color kDark = engine::Color::rgb255(76, 31, 0);

// Rows count from 1, hence row - 1: row 1 sits at 292 and row 5 at 292 + 4 * 128 = 804.
float rowY(int row) {
    return kFirstRowY + static_cast<float>(row - 1) * kRowStep;
}

class GameShop : public Screen {
public:
    explicit GameShop(Game& game) : Screen(game, kScene) {}

    // The objects are built before the focus order and the frame listener are set up, since both
    // use the pointers in o_ without checking them.
    void create(const nlohmann::json&) override {
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        setScreenName(text("titulo"));
        build();
        fillFocus();
        // Grant check first, so a video watched this frame shows in the life row below.
        listenFrames([this](const engine::FrameEvent&) {
            stepRewarded();
            o_.clouds->Update();
            stepLives();
        });
        listenBack([this] { back(); });
    }

    // The frame listener calls clouds->Update() with no null check, so no frame may reach it after
    // this point.
    void destroy() override {
        o_.clouds.reset();
        game_.ClearSceneMemory(view());
    }

private:
    // The icon is the tap target, the focus target and the spot where the particles appear; the
    // stock text is the part of a row that gets rewritten.
    struct Row {
        engine::Image* icon = nullptr;
        engine::Text* stock = nullptr;
    };

    // Everything on screen, freed together by ClearSceneMemory.
    struct Objects {
        std::unique_ptr<Parallax> clouds;
        engine::Text* coins = nullptr;
        std::array<Row, kShopRows> rows;
        engine::Group* lifePrice = nullptr;  // row 5's description, coin and price
        engine::Group* countdownBox = nullptr;
        engine::Text* countdown = nullptr;
        engine::Image* back = nullptr;
        engine::Image* plaque = nullptr;
    };

    using Screen::text;
    // Fills a number into one of this scene's texts, such as the help line of a row. Declaring it
    // would hide the base class's text, which is why the using line above is needed.
    std::string text(const std::string& key, const std::string& n) const {
        return game_.data().text(kScene, key, n);
    }
    // Turns a row number counted from 1 into an array index. Row 0 is not valid and would wrap to
    // a huge index, so the 0 in pendingVideo_ must never be passed here.
    Row& row(int r) { return o_.rows[static_cast<std::size_t>(r - 1)]; }

    engine::Text& label(engine::Group& group, const std::string& s, float x, float y, float size,
                        engine::TextAlign align, engine::Color color) {
        auto& t = group.add<engine::Text>(res(), s, engine::TextStyle{kGameFont, size, align});
        t.setPosition(x, y);
        t.setColor(color);
        return t;
    }

    void build() {
        auto& v = view();
        const auto& d = game_.data();

        o_.clouds = titleBackdrop(v, res(), 50);

        auto& backButton = menuBar(v, res());
        onPress(backButton, [this] { back(); });
        o_.back = &backButton;
        picture(v, res(), "gamePlay/moeda.png", kCoinX, kBarY);
        o_.coins = &label(v, std::to_string(d.money), kCoinX + kCountGap, kBarY, kCountSize,
                          engine::TextAlign::Left, engine::Color::white());
        o_.coins->setAnchor(0, 0.5f);

        picture(v, res(), "interface/topPlaca.png", 320, kTitleY + 2);
        Shadow(v, res(), text("titulo"), 320, kTitleY, kGameFont, 48, 1)
            .white.setColor(kTitleYellow);

        v.add<engine::Image>(res(), asset::hi("shop/placa_shopping.png"), kBoardW, kBoardH)
            .setPosition(320, kBoardY);
        for (int r = 1; r <= kShopRows; ++r) buildRow(r);
        buildCountdown();

        auto& plaque = picture(v, res(), "interface/topPlaca.png", 320, kPlaqueY + 2);
        onPress(plaque, [this] { toCharacters(); });
        o_.plaque = &plaque;
        Shadow(v, res(), text("customizar"), 320, kPlaqueY, kGameFont, 44, 1)
            .white.setColor(kTitleYellow);
    }

    // Builds one row from its ShopItem and stores the pieces that change later. The life row
    // differs in its icon and in having its price group remembered for the countdown.
    void buildRow(int r) {
        auto& v = view();
        const float y = rowY(r);
        const ShopItem& item = shopItem(r);
        Row& w = row(r);

        if (r == kLifeRow) {
            // The life row shows the rescued face from the current character's folder, so its
            // picture depends on which character is in use.
            w.icon = &v.add<engine::Image>(res(), game_.personFolder() + "salvo.png");
            w.icon->setScale(kFaceScale, kFaceScale);
            w.icon->setPosition(kIconX, y);
        } else {
            w.icon =
                &picture(v, res(), std::string("itens/") + item.identifier + ".png", kIconX, y);
            w.icon->setScale(kIconScale, kIconScale);
        }
        w.icon->setName(item.identifier);
        onRelease(*w.icon, [this, r] { tapRow(r); });

        // Row 5's price area gives way to the countdown, so it is one group.
        engine::Group& info = v.add<engine::Group>();
        info.setPosition(kTextX, y);
        auto& help = label(info, text("help", std::to_string(r)), 0, kHelpDy, 26,
                           engine::TextAlign::Left, kCream);
        help.setAnchor(0, 0.5f);
        help.setWrapWidth(kTextW);
        auto& coin = picture(info, res(), "gamePlay/moeda.png", 16, kPriceDy);
        coin.setScale(kSmallCoinScale, kSmallCoinScale);
        auto& price = label(info, std::to_string(item.prize), 40, kPriceDy, 34,
                            engine::TextAlign::Left, engine::Color::white());
        price.setAnchor(0, 0.5f);
        // Keeping the group lets stepLives hide the description, coin and price with a single
        // call.
        if (r == kLifeRow) o_.lifePrice = &info;

        v.add<engine::Image>(res(), asset::hi("shop/box.png"), kBoxW, kBoxH).setPosition(kBoxX, y);
        label(v, text("box"), kBoxX, y - 26, 24, engine::TextAlign::Center, kDark);
        w.stock = &label(v, std::to_string(shopStock(game_.data(), r)), kBoxX, y + 14, 46,
                         engine::TextAlign::Center, kDark);
    }

    void buildCountdown() {
        const float y = rowY(kLifeRow);
        o_.countdownBox = &view().add<engine::Group>();
        // The group's x is 168 + 250 / 2 - 8 = 285, which starts the box slightly left of the text
        // column it replaces.
        o_.countdownBox->setPosition(kTextX + kCountdownW / 2 - 8, y);
        auto& box = woodInset(*o_.countdownBox, kCountdownW, kCountdownH);
        // It stands for row 5's price, so a tap on it is a tap on row 5.
        onRelease(box, [this] { tapRow(kLifeRow); });
        label(*o_.countdownBox, text("restante"), 0, -20, 26, engine::TextAlign::Center, kCream);
        o_.countdown = &label(*o_.countdownBox, "", 0, 18, 40, engine::TextAlign::Center,
                              engine::Color::white());
        // Starts hidden, with the price showing; stepLives makes the real choice on every frame.
        o_.countdownBox->setVisible(false);
    }

    // Reads the count from the game data, so call it after a purchase or grant has been applied.
    void showStock(int r) { row(r).stock->setText(std::to_string(shopStock(game_.data(), r))); }

    // Each row by its icon: what it gives, its price and the stock, as the row reads.
    void fillFocus() {
        // Price and stock are baked into the labels as text, so a changed stock stays unspoken
        // until this runs again.
        refillFocus(focusOrder(), [this](engine::FocusOrder& f) {
            auto& d = game_.data();
            f.add(*o_.back, spoken(d, "voltar"));
            for (int r = 1; r <= kShopRows; ++r) {
                f.add(*row(r).icon, text("help", std::to_string(r)) + ", " +
                                        spoken(d, "moedas", "", shopItem(r).prize) + ", " +
                                        text("box") + " " + std::to_string(shopStock(d, r)));
            }
            f.add(*o_.plaque, text("customizar"));
        });
    }

    // Shared end of a purchase and a video grant. It expects the data to be updated already,
    // because the announcement reads the new stock.
    void bought(int r) {
        fillFocus();
        announce(spoken(game_.data(), "comprado", "", shopStock(game_.data(), r)));
    }
    void showCoins() { o_.coins->setText(std::to_string(game_.data().money)); }
    void sparkle(int r) { game_.ShowParticle(row(r).icon->x(), row(r).icon->y()); }

    // --- Rows

    void tapRow(int r) {
        if (leaving_) return;
        auto& d = game_.data();
        // The rule sees only the row, the coins and the lives; this switch carries out its answer.
        switch (decideShopTap(r, d.money, d.life)) {
            case ShopTap::Buy:
                game_.audioManager().PlaySound("buyItem");
                game_.GA().SendEvent(kScene, "BUY ITEM", shopItem(r).purchaseLabel);
                // The purchase must be applied before the lines below, which read the new stock
                // and coin total back from the data.
                applyShopPurchase(d, r);
                showStock(r);
                sparkle(r);
                showCoins();
                bought(r);
                break;
            case ShopTap::LivesFull:
                showAlert("", text("erroNumMaxVidas"), {text("bt_Ok")});
                break;
            case ShopTap::OfferVideo:
                offerVideo(r);
                break;
            case ShopTap::Ignore:
                break;
        }
        // Reached by every outcome, including an ignored tap; only the early return while leaving
        // skips the save.
        game_.SaveGameData();
    }

    void offerVideo(int r) {
        showAlert(text("alerta"), text("mensagem", shopItem(r).message),
                  {text("bt_Ok"), text("bt_Cancel")}, [this, r](int button) {
                      // leaving_ is checked again because the screen may have started to close
                      // between the offer and the answer.
                      if (button != 1 || leaving_) return;
                      requestVideo(r);
                  });
    }

    void requestVideo(int r) {
        auto& d = game_.data();
        // The timer can restore lives while the offer is open, so the limit is tested again here.
        // With lives full, no video is requested.
        if (r == kLifeRow && d.life >= kFullLives) return;
        // There is one slot, so a later request replaces the row of an earlier one.
        pendingVideo_ = r;
        game_.bannerManager().Show("rewardedVideo", "");
        game_.GA().SendEvent(kScene, "ADS", shopItem(r).videoLabel);
        game_.SaveGameData();
    }

    // --- Per frame

    // The ad manager never calls back: its two flags say when a video was watched through.
    void stepRewarded() {
        auto& ads = game_.bannerManager();
        // All three conditions are needed: a request from this visit, a video that started and one
        // that played through. Until then this returns on each frame and leaves the ad flags
        // alone.
        if (pendingVideo_ == 0 || !ads.RewardedVideoStarted() || !ads.RewardedVideoPlayed()) return;
        const int r = pendingVideo_;
        auto& d = game_.data();
        if (KEY_DEBUG_GERAL) std::printf("%s\n", shopItem(r).logLine);
        // The grant comes before the reminders, the save and the stock text, since all of them
        // depend on the new amounts.
        applyShopVideoGrant(d, r);
        if (r == kLifeRow) {
            game_.GA().SendEvent(kScene, "ADS", "Rewarded - COMPLETE");
            replanReminders();
            game_.SaveGameData();
            showStock(r);
            sparkle(r);
            game_.audioManager().PlaySound("buyItem");
        } else {
            showStock(r);
            sparkle(r);
            game_.audioManager().PlaySound("buyItem");
            game_.GA().SendEvent(kScene, "ADS", "Rewarded - COMPLETE");
            game_.SaveGameData();
        }
        // Clearing the flags and the pending row makes this a single grant; otherwise the next
        // frame would pass the test above and grant again. The local r keeps the row for the final
        // announcement.
        ads.RewardedVideoReset();
        pendingVideo_ = 0;
        bought(r);
    }

    // A life from a video moves the "lives full" reminder closer.
    void replanReminders() {
        auto& d = game_.data();
        if (!d.notificationIsActive) return;
        // Everything is cancelled and then planned again, so the 8H and 3D reminders are also set
        // afresh at this moment.
        game_.CancellAllNotifications();
        // With lives already at the maximum there is nothing to wait for, so that reminder is left
        // out.
        if (d.life < d.maxLife)
            game_.SetNotification(text("notifyLife"), {{"action", "restoreLifes"}},
                                  lifeReminderDelay(d.maxTimerRecover, d.maxLife, d.life));
        game_.SetNotification(text("notifyAllWord"), {{"action", "2words"}, {"value", 2}}, "8H");
        game_.SetNotification(text("notify3days"), {{"action", "getCoins"}, {"value", 500}}, "3D");
    }

    // Brings the life row in line with the timer on each frame, but writes to the data and saves
    // only when the life check reports a change.
    void stepLives() {
        auto& d = game_.data();
        const auto life = game_.checkNewLife();
        // The countdown shows only when there are no lives and too few coins. Holding exactly the
        // price keeps the price visible, because the life can be bought.
        const bool waiting = life.noLife && d.money < shopItem(kLifeRow).prize;
        o_.lifePrice->setVisible(!waiting);
        o_.countdownBox->setVisible(waiting);
        if (waiting) o_.countdown->setText(countdownText(life.remaining));
        row(kLifeRow).stock->setText(std::to_string(life.life));
        if (!life.changed) return;
        d.timerRecover = life.timerRecover;
        d.life = life.life;
        game_.SaveGameData();
        std::printf("\n===================[ %s init notification ]=======================\n",
                    kScene);
        game_.MakeNotification(kScene);
        // The check is repeated after the notification call and its result stored too, with a
        // second save only if it reports another change.
        const auto again = game_.checkNewLife();
        d.timerRecover = again.timerRecover;
        d.life = again.life;
        if (again.changed) game_.SaveGameData();
        // Sits after the early return, so the focus order is rebuilt when lives change and not on
        // every frame.
        fillFocus();
    }

    // --- Leaving

    void leave(const char* label, const std::string& scene, nlohmann::json params) {
        if (leaving_) return;
        click(label);
        game_.audioManager().PlaySound("button");
        // The qualifier is required: this three-argument leave hides the base class's version.
        Screen::leave(scene, std::move(params));
    }

    void back() { leave("BTCategory", sceneId::gameCategory, nlohmann::json::object()); }
    // Names this scene as the return target, so the character shop's back button leads here again.
    void toCharacters() {
        leave("BTPersonShop-Shopping", sceneId::gameShopPerson,
              ShopPersonParams{sceneId::gameShop}.toJson());
    }

    Objects o_;
    int pendingVideo_ = 0;  // row of the last video asked for this visit, 0 for none
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameShop(Game& game) {
    return std::make_unique<GameShop>(game);
}

}  // namespace hangman
