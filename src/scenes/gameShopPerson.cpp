/*
 * Runs the character shop, a grid of cards that are bought with coins and then selected. Each
 * card's strip shows either a price or a caption, and ownership and selection are both read from
 * the customPerson string in the game data. A tap goes through decidePersonTap, which answers
 * select, buy, refuse or nothing, and the handler updates the cards in place without rebuilding
 * them. Focus labels are taken from the visible captions, so they are refilled after the cards
 * change. The back button returns to the scene named in the parameters.
 */
#include <array>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "game.h"
#include "rules/personOwnership.h"
#include "rules/shopRules.h"
#include "scenes/sceneIds.h"
#include "scenes/sceneParams.h"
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

constexpr const char* kScene = sceneId::gameShopPerson;

// Top bar
using namespace menuBarLayout;

constexpr float kTitleY = 150;
constexpr float kBoardY = 565;
constexpr float kBoardW = 560, kBoardH = 740;

// Cards: three columns, rows of 3, 3 and 1.
constexpr int kColumns = 3;
// Columns fall at x = 158, 320 and 482, so the middle one shares the centre line used by the title
// and board.
constexpr float kFirstCardX = 158, kColumnStep = 162;
constexpr float kFirstCardY = 335, kRowStep = 210;
constexpr float kPortraitDy = -24;  // the card's portrait window sits above its centre
constexpr float kCaptionDy = 62;    // middle of the card's cream strip
constexpr float kCaptionSize = 30;
constexpr float kPriceSize = 34;
constexpr float kSmallCoinScale = 0.5f;

// The selected card stands out; the build and a change differ on purpose.
constexpr float kSelectedContrast = 1.8f;
constexpr float kChangedContrast = 1.5f;

const engine::Color kTitleYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kDark = engine::Color::rgb255(76, 31, 0);

class GameShopPerson : public Screen {
public:
    explicit GameShopPerson(Game& game) : Screen(game, kScene) {}

    // The return scene is read first, so it is already in place when the back button and back
    // listener are attached. The frame listener comes after build because it uses o_.clouds
    // unchecked.
    void create(const nlohmann::json& params) override {
        returnScreen_ = ShopPersonParams::fromJson(params).returnScreen;
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        setScreenName(text("titulo"));
        build();
        fillFocus();
        listenFrames([this](const engine::FrameEvent&) { o_.clouds->Update(); });
        listenBack([this] { back(); });
    }

    // The clouds go before the view is cleared. The card pointers belong to the view and are
    // invalid afterwards.
    void destroy() override {
        o_.clouds.reset();
        game_.ClearSceneMemory(view());
    }

private:
    // Caption and coin with price share the same strip: an owned card shows the caption, any other
    // card shows the coin and price.
    struct Card {
        engine::Image* card = nullptr;
        engine::Text* caption = nullptr;
        engine::Image* coin = nullptr;
        engine::Text* price = nullptr;
    };

    // Everything on screen, freed together by ClearSceneMemory.
    struct Objects {
        std::unique_ptr<Parallax> clouds;
        engine::Text* coins = nullptr;
        std::array<Card, kPersonCount> cards;
        engine::Image* back = nullptr;
    };

    // Characters count from 1, array slots from 0; i must lie between 1 and kPersonCount.
    Card& card(int i) { return o_.cards[static_cast<std::size_t>(i - 1)]; }
    // Returns a reference to the live string, so the answer drawn from it can differ once
    // SelectPerson or buyPerson has run.
    const std::string& custom() const { return game_.data().customPerson; }

    // Used for analytics events, while spokenName serves the screen reader. An index past the list
    // gives an empty string, and so does i = 0, because -1 turns into the largest size_t.
    std::string personName(int i) const {
        const auto& names = game_.data().person.name;
        const auto k = static_cast<std::size_t>(i - 1);
        return k < names.size() ? names[k] : std::string();
    }
    // The name a screen reader gives the character, in the player's language.
    std::string spokenName(int i) const {
        return game_.data().text("a11yScreens", "personagem", std::to_string(i));
    }
    // Same range rule as personName; the result goes into the event for a refused purchase.
    std::string personFolderOf(int i) const {
        const auto& folders = game_.data().person.folder;
        const auto k = static_cast<std::size_t>(i - 1);
        return k < folders.size() ? folders[k] : std::string();
    }

    engine::Text& label(engine::Group& group, const std::string& s, float x, float y, float size,
                        engine::TextAlign align, engine::Color color) {
        auto& t = group.add<engine::Text>(res(), s, engine::TextStyle{kGameFont, size, align});
        t.setPosition(x, y);
        t.setColor(color);
        return t;
    }

    void build() {
        auto& v = view();
        o_.clouds = titleBackdrop(v, res(), 50);

        auto& backButton = menuBar(v, res());
        onPress(backButton, [this] { back(); });
        o_.back = &backButton;
        picture(v, res(), "gamePlay/moeda.png", kCoinX, kBarY);
        o_.coins = &label(v, std::to_string(game_.data().money), kCoinX + kCountGap, kBarY,
                          kCountSize, engine::TextAlign::Left, engine::Color::white());
        o_.coins->setAnchor(0, 0.5f);

        picture(v, res(), "interface/topPlaca.png", 320, kTitleY + 2);
        Shadow(v, res(), text("titulo"), 320, kTitleY, kGameFont, 48, 1)
            .white.setColor(kTitleYellow);

        v.add<engine::Image>(res(), asset::hi("shop/placa_shopping.png"), kBoardW, kBoardH)
            .setPosition(320, kBoardY);
        for (int i = 1; i <= kPersonCount; ++i) buildCard(i);
    }

    // Creates all the parts of a card whether it is owned or not, so a later purchase only has to
    // switch their visibility.
    void buildCard(int i) {
        auto& v = view();
        // Card 5 gives column 4 % 3 = 1 and row 4 / 3 = 1, which is x = 320, y = 545. Card 7
        // starts the third row at 158, 755.
        const int column = (i - 1) % kColumns;
        const int row = (i - 1) / kColumns;
        const float x = kFirstCardX + static_cast<float>(column) * kColumnStep;
        const float y = kFirstCardY + static_cast<float>(row) * kRowStep;
        Card& c = card(i);
        c.card = &picture(v, res(), "shop/personSquare.png", x, y);
        onRelease(*c.card, [this, i] { tapCard(i); });
        // The zero is a fixed part of the file name, so this pattern suits single-digit numbers:
        // card 7 loads person_07.png.
        picture(v, res(), "shop/person_0" + std::to_string(i) + ".png", x, y + kPortraitDy);

        c.caption =
            &label(v, "", x, y + kCaptionDy, kCaptionSize, engine::TextAlign::Center, kDark);
        c.coin = &picture(v, res(), "gamePlay/moeda.png", x - 34, y + kCaptionDy);
        c.coin->setScale(kSmallCoinScale, kSmallCoinScale);
        // Anchored at its left edge 18 units right of the coin, so longer prices grow to the right
        // and leave the coin alone.
        c.price = &label(v, std::to_string(pricePersons(i)), x - 16, y + kCaptionDy, kPriceSize,
                         engine::TextAlign::Left, kDark);
        c.price->setAnchor(0, 0.5f);

        const bool owned = personWasBought(custom(), i);
        c.caption->setVisible(owned);
        c.coin->setVisible(!owned);
        c.price->setVisible(!owned);
        // A card that is not owned keeps its empty caption and is never tested for selection.
        if (!owned) return;
        const bool selected = getIdSelectedPerson(custom()) == i;
        c.caption->setText(text(selected ? "selecionado" : "paraSelecionar"));
        if (selected) c.card->setFilter(engine::Filter::contrast(kSelectedContrast));
    }

    // The cards in reading order, each by its character's name and what its strip says.
    void fillFocus() {
        // The caption's visibility decides what is read: its text when shown, the price when
        // hidden. Callers must therefore update the strip before calling this.
        refillFocus(focusOrder(), [this](engine::FocusOrder& f) {
            const auto& d = game_.data();
            f.add(*o_.back, spoken(d, "voltar"));
            for (int i = 1; i <= kPersonCount; ++i) {
                const Card& c = card(i);
                f.add(*c.card,
                      spokenName(i) + ", " +
                          (c.caption->visible() ? c.caption->text()
                                                : spoken(d, "moedas", "", pricePersons(i))));
            }
        });
    }

    void tapCard(int i) {
        if (leaving_) return;
        auto& d = game_.data();
        Card& c = card(i);
        // The decision uses the ownership string and the coins as they are before the tap; the
        // cases below then change them.
        switch (decidePersonTap(custom(), i, d.money)) {
            case PersonTap::Nothing:
                break;
            case PersonTap::Select: {
                game_.GA().SendEvent(kScene, "BTChangePerson", personName(i));
                game_.audioManager().PlaySound("button");
                game_.ShowParticle(c.card->x(), c.card->y());
                // The old card has to be looked up before SelectPerson below, while the string
                // still names the previous selection.
                Card& old = card(getIdSelectedPerson(custom()));
                // The old highlight is removed before the new one is set, so one card stands out
                // at a time.
                old.card->setFilter(engine::Filter::none());
                old.caption->setText(text("paraSelecionar"));
                c.card->setFilter(engine::Filter::contrast(kChangedContrast));
                c.caption->setText(text("selecionado"));
                game_.SelectPerson(i);
                fillFocus();
                announce(spokenName(i) + ", " + text("selecionado"));
                break;
            }
            case PersonTap::Buy:
                game_.GA().SendEvent(kScene, "BUY PERSON", personName(i));
                game_.audioManager().PlaySound("buyItem");
                game_.ShowParticle(c.card->x(), c.card->y());
                // The strip changes from price to caption, but the card gets no highlight: a
                // bought character still needs another tap to be selected.
                c.price->setVisible(false);
                c.coin->setVisible(false);
                c.caption->setText(text("paraSelecionar"));
                c.caption->setVisible(true);
                // The coins are taken here, separately from buyPerson, and the top bar is
                // rewritten from the reduced total.
                d.money -= pricePersons(i);
                o_.coins->setText(std::to_string(d.money));
                game_.buyPerson(i);
                fillFocus();
                announce(spoken(d, "personagemComprado", spokenName(i)));
                break;
            case PersonTap::Refuse:
                // A refusal changes neither coins nor cards; it sends an event with the
                // character's folder name and shows an alert.
                game_.GA().SendEvent(kScene, "BUY", "PERSON", "NO MONEY - " + personFolderOf(i));
                showAlert(text("alerta"), game_.data().text(kScene, "mensagem", "2"), {"OK"});
                break;
        }
    }

    // Sets leaving_ itself because it calls gotoScene directly. A second press, from the button or
    // the back listener, then returns at once.
    void back() {
        if (leaving_) return;
        leaving_ = true;
        click("BT" + returnScreen_);
        game_.audioManager().PlaySound("button");
        game_.debugMessage("TELA DE RETORNO", returnScreen_);
        game_.gotoScene(returnScreen_, leaveEffect(), kFadeMs);
    }

    Objects o_;
    // Every entry names it; without one the item shop is the safe way back.
    std::string returnScreen_ = sceneId::gameShop;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameShopPerson(Game& game) {
    return std::make_unique<GameShopPerson>(game);
}

}  // namespace hangman
