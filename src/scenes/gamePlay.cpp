#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/particles/particle_emitter.h"
#include "engine/text/utf8.h"
#include "game.h"
#include "rules/functions.h"
#include "rules/matchRules.h"
#include "scenes/sceneIds.h"
#include "scenes/sceneParams.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "state/accessibilityOptions.h"
#include "state/twoPlayers.h"
#include "ui/assetPaths.h"
#include "ui/matchBoard.h"
#include "ui/parallax.h"
#include "ui/particleSystem.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"
#include "ui/twoPlayersKit.h"

namespace hangman {

namespace {

constexpr const char* kMusic = "wheredidmychickengo.mp3";
// One countdown step. tick arms a new timer of this length every time it runs, and syncCountdown
// pauses whichever one is pending.
constexpr double kTickMs = 1000;
constexpr int kPanelEase = 8;  // divisor of the help panel's glide

// Gallows and character: the gallows drawn at 90 % so it fits between the category plate
// and the slot row; the rope of a character frame hangs from the gallows hook.
constexpr float kGallowsScale = 0.9f;
constexpr float kGallowsLeft = 40;
constexpr float kGallowsTop = 206;
constexpr float kHookX = kGallowsLeft + 215 * kGallowsScale;  // hook at (215, 50) of forca.png
constexpr float kHookY = kGallowsTop + 50 * kGallowsScale;
constexpr float kShadowY = kGallowsTop + 396 - 20;  // on the top of the gallows' mound
constexpr float kSwayStep = 0.02f;                  // degrees a frame
constexpr float kSwayLow = -1, kSwayHigh = 10;
// Ten frames' turn: the feet, 280 px under the hook, move a pixel.
constexpr float kSwayDrawStep = 0.2f;

// Right column: countdown, help, and the three items one under the other.
constexpr float kClockX = 560, kClockY = 248;
constexpr float kHelpX = 448, kHelpY = 248;
constexpr float kItemX = 572;
// Indexed by item number, and so are the pictures, the counts and the cases in useItem: 0 reveals
// a letter, 1 reveals the word, 2 adds time. Reordering one of them means reordering them all.
constexpr std::array<float, 3> kItemY{362, 460, 558};
constexpr float kItemScale = 0.85f;

// Help panel board: centred on the screen between the category plate and the keyboard, just
// narrow enough that the items to its right stay reachable while it is open.
constexpr float kPanelScale = 0.73f;
constexpr float kPanelHalfW = 280 * kPanelScale, kPanelHalfH = 360 * kPanelScale;  // placa.png
constexpr float kPanelX = 320, kPanelY = 444;

// The plaque's planks inside its dark rim and nails; the help board's sides.
constexpr float kPlateRimX = 28, kPlateRimY = 8;
constexpr float kScoreRimX = 100, kScoreRimY = 10;  // the duel's score on the top bar
constexpr float kBoardRimX = 60;

const engine::Color kInk = engine::Color::rgb255(58, 36, 22);  // dark brown on cream cards

// The closing pause's beat, played inside the pause the rules already give it.
const engine::Color kWonInk = engine::Color::rgb255(22, 128, 44);     // the solved word
const engine::Color kMissedInk = engine::Color::rgb255(196, 36, 30);  // letters never found
constexpr float kHeadY = 79;          // the head's centre below the rope's top in a frame
constexpr float kFaceScale = 0.495f;  // a 200 px face over the frame's head at 90 %
constexpr float kSettle = 0.08f;      // share of the sway a won figure loses each frame
constexpr double kWaveStepMs = 70;    // between one slot's hop and the next
constexpr float kHop = 16;            // how high a slot of the solved word hops
constexpr float kKeyRadius = 11;      // the key face's corners, for the focus ring
constexpr float kSlotRadius = 9;      // a slot card's
constexpr int kSpokenEvery = 10;      // the countdown is said at each ten seconds left

class GamePlay : public Screen {
public:
    explicit GamePlay(Game& game) : Screen(game, sceneId::gamePlay) {}

    // Params {"duel": true}: the two-player round, on the word player one typed.
    void create(const nlohmann::json& params) override;
    void destroy() override;

private:
    struct Slot {
        engine::Group* group = nullptr;
        engine::Sprite* card = nullptr;
        engine::Text* letter = nullptr;
        bool shownNull = false;
        bool found = false;  // shown before the misses ran out: the player's, or a hint's
    };
    struct Key {
        engine::Sprite* face = nullptr;
        engine::Text* label = nullptr;
        engine::Sprite* mark = nullptr;  // with the key marks option only
        // Look that was last applied. A key whose first look is already Nulo gets no setFrame call
        // and keeps the frame it was built with.
        KeyLook shown = KeyLook::Nulo;
    };
    struct Item {
        engine::Image* button = nullptr;
        engine::Text* count = nullptr;
    };
    // Everything on screen; ClearSceneMemory frees it with the view.
    struct Objects {
        std::unique_ptr<Parallax> cloudsFar;
        std::unique_ptr<Parallax> cloudsNear;
        engine::Image* back = nullptr;
        engine::Text* lives = nullptr;
        engine::Text* money = nullptr;
        engine::Sprite* person = nullptr;
        engine::Image* shadow = nullptr;
        engine::Image* faceWon = nullptr;  // the beat's faces over the frame's head
        engine::Image* faceLost = nullptr;
        engine::Image* face = nullptr;  // the one shown, once the match is over
        engine::Image* clock = nullptr;
        engine::Text* countdown = nullptr;
        engine::Image* help = nullptr;
        std::array<Item, 3> items;
        std::array<Key, kKeyCount> keys;
        engine::Rect* overlay = nullptr;
        std::vector<Slot> slots;
        engine::Group* panel = nullptr;
        engine::Image* close = nullptr;
    };

    bool drawWord();
    void build();
    void buildTop();
    void buildPurse();  // lives and coins
    void buildKeyboard();
    void buildItems();
    void buildSlots();
    void buildPanel();
    void layoutSlots(const WordForms& forms);
    void buildFocus();

    void show(engine::ScenePhase phase) override;

    void onFrame();
    void onLifeCheck();
    bool onKey(const engine::KeyEvent& e);
    void pressKey(int key);
    void touchSlot(int slot);
    void toggleHelp();
    void useItem(int item);
    void back();
    void askToLeaveDuel();
    void tick();
    void leaveToResult();

    void startBeat();
    void burst(float x, float y, double delayMs);
    void placeFace();

    void refresh();
    void syncCountdown();

    // What a screen reader hears.
    std::string say(const char* key) const;
    std::string spokenWord() const;
    void announceGuess(int key, GuessOutcome outcome);
    void announceResult();
    bool moveAlongRow(int direction);

    Objects ui_;
    MatchRules rules_;
    SpecialKeys specialKeys_;
    std::string word_;
    int idSelect_ = 0;
    float sway_ = 0;
    float swayStep_ = kSwayStep;
    bool beat_ = false;
    bool timedOut_ = false;
    engine::TimerId tickTimer_ = 0;
    WordForms forms_;
    const engine::DisplayObject* focusBeforePanel_ = nullptr;
    // The two-player round: no coins, lives, items or statistics; back asks first.
    bool duel_ = false;
    LeaveQuestion leaveQuestion_;
};

// --- Building -----------------------------------------------------------------------------

void GamePlay::create(const nlohmann::json& params) {
    game_.bands().recolor(6, 148, 171, 109, 139, 52);
    specialKeys_ = game_.loadSpecialKeys();
    duel_ = PlayParams::fromJson(params).duel;
    if (duel_) {
        word_ = game_.twoPlayers().secret;
        if (word_.empty()) {
            leave(sceneId::gameTitle);
            return;
        }
    } else if (!drawWord()) {
        // No unsolved word here: drawing would never end, so go back to the categories.
        leave(sceneId::gameCategory);
        return;
    }
    game_.audioManager().PlayMusic(kMusic, true);
    game_.bannerManager().Show("banner", "top");
    build();

    tickTimer_ = app_.timers().after(kTickMs, [this](const engine::TimerEvent&) { tick(); });

    forms_ = makeWordForms(word_, specialKeys_);
    game_.debugMessage("word", word_);
    rules_.start(forms_.key);
    sway_ = 0;
    ui_.person->setRotation(0);
    layoutSlots(forms_);
    refresh();
    buildFocus();
    setScreenName(duel_ ? game_.data().text(sceneId::gameTwoPlayers, "titulo") : say("tela"));

    listenFrames([this](const engine::FrameEvent&) { onFrame(); });
    if (!duel_) listenFrames([this](const engine::FrameEvent&) { onLifeCheck(); });
    listenKeys([this](const engine::KeyEvent& e) { return onKey(e); });
    // The help panel is the match's pause: it stops the clock. A duel has none.
    if (!duel_) listenPause([this] { toggleHelp(); });
}

// The round as a reader hears it once the screen is named: what the word is about, then
// its slots.
void GamePlay::show(engine::ScenePhase phase) {
    if (phase != engine::ScenePhase::Will || leaving_ || !ui_.person) return;
    const auto& duel = game_.twoPlayers();
    if (!duel_)
        announce(
            Replace(say("categoria"), "<@NAME>", game_.categories().name(game_.data().idCategory)));
    else if (!duel.clue.empty())
        announce(Replace(say("dica"), "<@NAME>", duel.clue));
    announce(spokenWord());
}

bool GamePlay::drawWord() {
    auto& d = game_.data();
    const std::vector<std::string> words = game_.categories().words(d.idCategory);
    const std::vector<int>* marks = game_.categories().marks(d.idCategory);
    if (!marks) return false;
    idSelect_ = drawUnsolvedWord(*marks, static_cast<int>(words.size()), game_.rng());
    if (idSelect_ == 0) return false;
    word_ = words[static_cast<std::size_t>(idSelect_ - 1)];
    return true;
}

void GamePlay::build() {
    auto& res = app_.resources();
    auto& v = view();

    v.add<engine::Image>(res, asset::hi("gamePlay/ceu.png")).setPosition(320, 480);
    ui_.cloudsFar = std::make_unique<Parallax>(v, res);
    ui_.cloudsFar->Orientation("horizontal");
    ui_.cloudsFar->Create(asset::hi("gamePlay/nuvem.png"));
    ui_.cloudsFar->SetSpeed(-0.5f);
    ui_.cloudsFar->SetPosition(0, 250);
    auto& ground = v.add<engine::Image>(res, asset::hi("gamePlay/chao.png"));
    ground.setAnchor(0, 0);
    ground.setPosition(0, 560);  // its bottom on the screen's
    ui_.cloudsNear = std::make_unique<Parallax>(v, res);
    ui_.cloudsNear->Orientation("horizontal");
    ui_.cloudsNear->Create(asset::hi("gamePlay/nuvem.png"));
    ui_.cloudsNear->SetSpeed(-1);
    ui_.cloudsNear->SetPosition(0, 150);

    buildTop();

    auto& gallows = v.add<engine::Image>(res, asset::hi("gamePlay/forca.png"));
    gallows.setAnchor(0, 0);
    gallows.setScale(kGallowsScale, kGallowsScale);
    gallows.setPosition(kGallowsLeft, kGallowsTop);
    ui_.shadow = &v.add<engine::Image>(res, asset::hi("gamePlay/sombra.png"));
    ui_.shadow->setPosition(kHookX, kShadowY);
    ui_.shadow->setVisible(false);
    auto frames = frameStrip(res, game_.personFolder() + "/personagem.png", 150, 304,
                             {"1", "2", "3", "4", "5", "6", "7"});
    ui_.person = &v.add<engine::Sprite>(
        frames, std::vector<engine::SpriteSequence>{{"all", {1, 2, 3, 4, 5, 6, 7}, 0, 0}});
    ui_.person->setAnchor(0.5f, 0);  // sways about the rope's top
    ui_.person->setScale(kGallowsScale, kGallowsScale);
    ui_.person->setPosition(kHookX, kHookY);
    ui_.person->setFrame("1");
    ui_.faceWon = &v.add<engine::Image>(res, game_.personFolder() + "/salvo.png");
    ui_.faceWon->setVisible(false);
    ui_.faceLost = &v.add<engine::Image>(res, game_.personFolder() + "/morreu.png");
    ui_.faceLost->setVisible(false);

    ui_.clock = &v.add<engine::Image>(res, asset::hi("interface/circleTime.png"));
    ui_.clock->setPosition(kClockX, kClockY);
    ui_.countdown =
        &v.add<engine::Text>(res, std::to_string(rules_.limit()), engine::TextStyle{kGameFont, 46});
    ui_.countdown->setColor(kInk);
    ui_.countdown->setPosition(kClockX, kClockY + 1);  // the face's centre is (55, 56)

    buildKeyboard();

    ui_.help = &v.add<engine::Image>(res, asset::hi("interface/help.png"));
    ui_.help->setPosition(kHelpX, kHelpY);
    ui_.help->setVisible(!duel_);  // the help explains the items, which a duel has not
    ui_.help->setTouchHandler([this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended && ui_.help->hitTest({e.x, e.y})) toggleHelp();
        return true;
    });
    if (!duel_) buildItems();

    ui_.overlay = &v.add<engine::Rect>(640.0f, 960.0f);
    ui_.overlay->setPosition(320, 480);
    ui_.overlay->setFillColor(engine::Color::black());
    ui_.overlay->setAlpha(0.4f);
    ui_.overlay->setVisible(false);

    buildSlots();
    buildPanel();
}

void GamePlay::buildTop() {
    auto& res = app_.resources();
    auto& v = view();
    auto& bar = v.add<engine::Image>(res, asset::hi("gamePlay/top.png"));
    bar.setPosition(320, 50);

    ui_.back = &v.add<engine::Image>(res, asset::hi("gamePlay/btBack.png"));
    ui_.back->setPosition(52, 46);
    ui_.back->setTouchHandler([this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Began) back();
        return true;
    });

    if (!duel_) {
        buildPurse();
    } else {
        // The running score where the purse would be.
        const auto& s = game_.twoPlayers();
        auto& score =
            v.add<engine::Text>(res,
                                playerName(game_, 0) + "   " + std::to_string(s.score[0]) + " : " +
                                    std::to_string(s.score[1]) + "   " + playerName(game_, 1),
                                engine::TextStyle{kGameFont, 38});
        score.setPosition(350, 44);
        fitText(score, bar, {kScoreRimX, kScoreRimY});  // clear of the back button
    }

    auto& plate = v.add<engine::Image>(res, asset::hi("interface/topPlaca.png"));
    plate.setScale(0.8f, 0.8f);
    plate.setPosition(320, 142);
    // A duel shows player one's clue, or the mode's name without one.
    const auto& duel = game_.twoPlayers();
    const std::string name =
        !duel_ ? game_.categories().name(game_.data().idCategory)
               : (duel.clue.empty() ? game_.data().text(sceneId::gameTwoPlayers, "titulo")
                                    : duel.clue);
    fitShadowed(Shadow(v, res, name, 320, 140, kGameFont, 44, 1), plate, {kPlateRimX, kPlateRimY});
}

void GamePlay::buildPurse() {
    auto& res = app_.resources();
    auto& v = view();
    auto& icon = v.add<engine::Image>(res, game_.personFolder() + "/salvo.png");
    icon.setScale(0.2f, 0.2f);
    icon.setPosition(142, 44);
    ui_.lives = &v.add<engine::Text>(res, livesText(game_.data().life),
                                     engine::TextStyle{kGameFont, 44, engine::TextAlign::Left});
    ui_.lives->setAnchor(0, 0.5f);
    ui_.lives->setPosition(170, 44);

    auto& coin = v.add<engine::Image>(res, asset::hi("gamePlay/moeda.png"));
    coin.setScale(0.8f, 0.8f);
    coin.setPosition(462, 44);
    ui_.money = &v.add<engine::Text>(res, std::to_string(game_.data().money),
                                     engine::TextStyle{kGameFont, 44, engine::TextAlign::Left});
    ui_.money->setAnchor(0, 0.5f);
    ui_.money->setPosition(494, 44);
}

void GamePlay::buildKeyboard() {
    const auto caps =
        hangman::buildKeyboard(view(), app_.resources(), kInk, [this](int i) { pressKey(i); });
    for (std::size_t i = 0; i < caps.size(); ++i) {
        ui_.keys[i].face = caps[i].face;
        ui_.keys[i].label = caps[i].label;
    }
    if (game_.accessibility().keyMarks) {
        const auto marks = addKeyMarks(view(), app_.resources());
        for (std::size_t i = 0; i < marks.size(); ++i) ui_.keys[i].mark = marks[i];
    }
}

// Keys and pads play the board as fingers do: the slots while a hint waits for one, the
// letter keys as a grid, then the buttons around them. A spent key is passed over.
void GamePlay::buildFocus() {
    const float slotScale = slotLayout(forms_.key).scale;
    for (int i = 0; i < static_cast<int>(ui_.slots.size()); ++i) {
        auto& item = focusable(*ui_.slots[static_cast<std::size_t>(i)].card,
                               Replace(say("quadrado"), "<@N>", std::to_string(i + 1)),
                               [this, i] { touchSlot(i); });
        item.enabled = [this, i] {
            return rules_.mode() == InputMode::Letter && i < rules_.slots() && !rules_.revealed(i);
        };
        item.radius = kSlotRadius * slotScale;
    }
    const auto& places = keyboardLayout();
    for (int i = 0; i < kKeyCount; ++i) {
        const char letter =
            static_cast<char>(places[static_cast<std::size_t>(i)].letter - 'a' + 'A');
        auto& item = focusable(*ui_.keys[static_cast<std::size_t>(i)].face, std::string(1, letter),
                               [this, i] { pressKey(i); });
        item.enabled = [this, i] {
            return rules_.mode() == InputMode::Keyboard && rules_.keyLook(i) == KeyLook::Nulo;
        };
        item.radius = kKeyRadius;
    }
    // Under the open panel the help button is its close button's.
    focusable(*ui_.help, say("ajuda"), [this] { toggleHelp(); }).enabled = [this] {
        return rules_.mode() != InputMode::Box;
    };
    if (!duel_) {
        const std::array<const char*, 3> names{"itemLetra", "itemPalavra", "itemTempo"};
        for (int i = 0; i < 3; ++i)
            focusable(*ui_.items[static_cast<std::size_t>(i)].button,
                      say(names[static_cast<std::size_t>(i)]), [this, i] { useItem(i); });
    }
    focusable(*ui_.close, say("fechar"), [this] { toggleHelp(); }).enabled = [this] {
        return rules_.mode() == InputMode::Box;
    };
    focusable(*ui_.back, say("voltar"), [this] { back(); });
}

void GamePlay::buildItems() {
    auto& res = app_.resources();
    auto& v = view();
    const std::array<std::string, 3> pictures{asset::hi("itens/liberaLetra.png"),
                                              asset::hi("itens/liberaPalavra.png"),
                                              asset::hi("itens/clock.png")};
    const auto& d = game_.data();
    const std::array<int, 3> counts{d.oneWord, d.allWord, d.timer};
    for (int i = 0; i < 3; ++i) {
        Item& item = ui_.items[static_cast<std::size_t>(i)];
        const float y = kItemY[static_cast<std::size_t>(i)];
        item.button = &v.add<engine::Image>(res, pictures[static_cast<std::size_t>(i)]);
        item.button->setScale(kItemScale, kItemScale);
        item.button->setPosition(kItemX, y);
        item.button->setTouchHandler([this, i](const engine::TouchEvent& e) {
            auto* b = ui_.items[static_cast<std::size_t>(i)].button;
            if (e.phase == engine::TouchPhase::Ended && b->hitTest({e.x, e.y})) useItem(i);
            return true;
        });
        // The counter box sits on the item's lower left corner.
        auto& box = v.add<engine::Image>(res, asset::hi("interface/numberBox.png"));
        box.setScale(0.45f, 0.5f);
        box.setPosition(kItemX - 40, y + 30);
        item.count = &v.add<engine::Text>(res, std::to_string(counts[static_cast<std::size_t>(i)]),
                                          engine::TextStyle{kGameFont, 26});
        item.count->setColor(kInk);
        item.count->setPosition(kItemX - 40, y + 30);
    }
}

void GamePlay::buildSlots() {
    auto& res = app_.resources();
    auto looks =
        frameStrip(res, asset::hi("gamePlay/view.png"), 63, 82, {"trace", "null", "minus"});
    const int count = std::max(kMatchSlots, static_cast<int>(engine::utf8::length(word_)));
    ui_.slots.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Slot& s = ui_.slots[static_cast<std::size_t>(i)];
        const SlotCard c = addSlotCard(view(), res, looks, kInk);
        s.group = c.group;
        s.card = c.card;
        s.letter = c.letter;
        s.card->setTouchHandler([this, i](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended &&
                ui_.slots[static_cast<std::size_t>(i)].card->hitTest({e.x, e.y}))
                touchSlot(i);
            return true;
        });
    }
}

void GamePlay::buildPanel() {
    auto& res = app_.resources();
    ui_.panel = &view().add<engine::Group>();
    auto& p = *ui_.panel;
    auto& board = p.add<engine::Image>(res, asset::hi("itens/placa.png"));
    board.setScale(kPanelScale, kPanelScale);
    board.setPosition(kPanelX, kPanelY);
    // The board takes the touches that land on it, so nothing below reacts.
    board.setTouchHandler([](const engine::TouchEvent&) { return true; });

    const auto& d = game_.data();
    const ShadowPair title = Shadow(p, res, d.text(sceneId::gamePlay, "titulo"), kPanelX,
                                    kPanelY - kPanelHalfH + 70, kGameFont, 58, 1);
    fitShadowed(title, board, {kBoardRimX, 0});
    const std::array<std::string, 3> pictures{asset::hi("itens/liberaLetra.png"),
                                              asset::hi("itens/liberaPalavra.png"),
                                              asset::hi("itens/clock.png")};
    const std::array<const char*, 3> keys{"letra", "palavra", "tempo"};
    constexpr float kRowTop = kPanelY - 80, kRowPitch = 115;
    constexpr float kIconX = kPanelX - 150, kTextLeft = kPanelX - 104, kTextWidth = 276;
    for (int i = 0; i < 3; ++i) {
        const float y = kRowTop + kRowPitch * static_cast<float>(i);
        auto& icon = p.add<engine::Image>(res, pictures[static_cast<std::size_t>(i)]);
        icon.setScale(0.6f, 0.6f);
        icon.setPosition(kIconX, y);
        auto& text = p.add<engine::Text>(
            res, d.text(sceneId::gamePlay, keys[static_cast<std::size_t>(i)]),
            engine::TextStyle{kGameFont, 30, engine::TextAlign::Left, kTextWidth});
        text.setAnchor(0, 0.5f);
        text.setPosition(kTextLeft, y);
    }
    auto& close = p.add<engine::Image>(res, asset::hi("itens/closeButtonWhite.png"));
    ui_.close = &close;
    close.setScale(0.8f, 0.8f);
    close.setPosition(kPanelX + kPanelHalfW - 19, kPanelY - kPanelHalfH + 18);  // on the corner
    close.setTouchHandler([this, &close](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended && close.hitTest({e.x, e.y})) toggleHelp();
        return true;
    });
    p.setPosition(0, 0);  // built in view; the first frames slide it up and away
}

// Places one card per character of the word and hides the rest. It must run after rules_.start,
// because it asks the rules for each card's look, and it leaves the letters' visibility to
// refresh.
void GamePlay::layoutSlots(const WordForms& forms) {
    // Number of slots in use. For a word of 5 with 12 cards, cards 0 to 4 are placed and 5 to 11
    // are hidden; the check against n also keeps the layout and display arrays from being read
    // past their end.
    const int n = static_cast<int>(forms.key.size());
    const SlotLayout layout = slotLayout(forms.key);
    for (int i = 0; i < static_cast<int>(ui_.slots.size()); ++i) {
        Slot& s = ui_.slots[static_cast<std::size_t>(i)];
        if (i >= n) {
            s.group->setVisible(false);
            continue;
        }
        const auto& shown = forms.display[static_cast<std::size_t>(i)];
        s.group->setVisible(true);
        s.group->setPosition(layout.x[static_cast<std::size_t>(i)],
                             layout.y[static_cast<std::size_t>(i)]);
        s.group->setScale(layout.scale, layout.scale);
        // A space is an empty gap between the words; it still takes a touch.
        s.card->setAlpha(shown == " " ? 0.f : 1.f);
        s.letter->setText(shown);
        s.shownNull = !rules_.showsNull(i);  // forces the first refresh to apply the look
    }
}

// --- Frame --------------------------------------------------------------------------------

void GamePlay::onFrame() {
    const bool still = app_.reducedMotion();
    if (!still) {
        ui_.cloudsFar->Update();
        ui_.cloudsNear->Update();
    }

    if (still) {
        // The figure hangs straight and its shadow stays under it.
        sway_ = 0;
        ui_.shadow->setX(kHookX);
    } else if (beat_ && rules_.won()) {
        // Relief: the figure stops swinging.
        const float before = sway_;
        sway_ -= sway_ * kSettle;
        ui_.shadow->translate(-7 * (sway_ - before), 0);
    } else {
        sway_ += swayStep_;
        if (sway_ < kSwayLow || sway_ > kSwayHigh) swayStep_ = -swayStep_;
        ui_.shadow->translate(-7 * swayStep_, 0);
    }
    ui_.person->setRotation(swayDrawn(sway_, kSwayDrawStep));
    placeFace();

    const float panelY = ui_.panel->y();
    if (still)
        ui_.panel->setY(rules_.panelTarget());
    else
        ui_.panel->setY(panelY +
                        static_cast<float>(easy(rules_.panelTarget(), panelY, kPanelEase)));

    if (rules_.frame()) {
        const double delay = rules_.closeDelayMs();
        app_.timers().after(delay, [this](const engine::TimerEvent&) { leaveToResult(); });
        startBeat();
        announceResult();
    }
    refresh();
}

// The end of the match on the board itself: the dimmed board keeps the figure and the word
// in the light; a won word turns green, hops and bursts, the figure is relieved; a lost one
// shows the letters never found in red, and the figure's face says it. With reduced motion
// the same beat stands still: the faces and letters fade in at their times, nothing hops,
// bursts or rings.
void GamePlay::startBeat() {
    beat_ = true;
    const bool still = app_.reducedMotion();
    auto& tweens = app_.tweens();
    ui_.shadow->toFront();
    ui_.person->toFront();
    const bool won = rules_.won();
    // An empty noose (no miss) has no head to change.
    if (!won || rules_.misses() > 0) {
        ui_.face = won ? ui_.faceWon : ui_.faceLost;
        ui_.face->toFront();
        ui_.face->setVisible(true);
        placeFace();
        if (still) {
            ui_.face->setScale(kFaceScale, kFaceScale);
            ui_.face->setAlpha(0);
            tweens.to(*ui_.face, {.alpha = 1}, 350, engine::Easing::Linear, won ? 150 : 300);
        } else {
            ui_.face->setScale(0.01f, 0.01f);
            tweens.to(*ui_.face, {.xScale = kFaceScale, .yScale = kFaceScale}, 350,
                      engine::Easing::OutBack, won ? 150 : 300);
        }
    }
    ui_.panel->toFront();  // a panel still gliding away stays over the figure

    const int n = rules_.slots();
    float left = kSlotRowX, right = kSlotRowX, rowY = kSlotRowY;
    for (int i = 0; i < n; ++i) {
        Slot& s = ui_.slots[static_cast<std::size_t>(i)];
        left = std::min(left, s.group->x());
        right = std::max(right, s.group->x());
        rowY = std::min(rowY, s.group->y());
        if (s.letter->text() == " " || s.letter->text() == "-") continue;
        const double delay = (won ? kWaveStepMs : kWaveStepMs / 2) * i;
        if (won && still) {
            s.letter->setColor(kWonInk);
        } else if (won) {
            s.letter->setColor(kWonInk);
            const float y = s.group->y();
            tweens.to(*s.group, {.y = y - kHop}, 160, engine::Easing::OutQuad, delay);
            tweens.to(*s.group, {.y = y}, 220, engine::Easing::OutBounce, delay + 160);
        } else if (!s.found && still) {
            s.letter->setColor(kMissedInk);
            tweens.from(*s.letter, {.alpha = 0}, 300, engine::Easing::OutQuad, 200 + delay);
        } else if (!s.found) {
            s.letter->setColor(kMissedInk);
            tweens.from(*s.letter, {.alpha = 0, .xScale = 1.6f, .yScale = 1.6f}, 300,
                        engine::Easing::OutQuad, 200 + delay);
        }
    }
    if (still) return;
    if (won) {
        burst((left + right) / 2, rowY - 20, 0);
        burst(left, rowY - 20, 250);
        burst(right, rowY - 20, 450);
        if (ui_.face) burst(kHookX, kHookY + kHeadY * kGallowsScale, 650);
    } else if (timedOut_) {
        // The clock that ran out rings.
        for (int k = 0; k < 6; ++k)
            tweens.to(*ui_.clock, {.rotation = k == 5 ? 0.f : (k % 2 ? -12.f : 12.f)}, 70,
                      engine::Easing::InOutSine, 70.0 * k);
    }
}

// A gold burst of the game's sparkle; the item sparkle of the effects layer is left alone.
void GamePlay::burst(float x, float y, double delayMs) {
    app_.timers().after(delayMs, [this, x, y](const engine::TimerEvent&) {
        nlohmann::json p = ParticleSystem::sparkleParameters();
        p["maxParticles"] = 40;
        p["duration"] = 0.25;
        p["particleLifespan"] = 0.9;
        p["particleLifespanVariance"] = 0.3;
        p["angle"] = 90;
        p["angleVariance"] = 180;
        p["speed"] = 330;
        p["speedVariance"] = 120;
        p["gravityx"] = 0;
        p["gravityy"] = -420;  // falls, on the format's upward y
        p["startParticleSize"] = 40;
        p["startParticleSizeVariance"] = 20;
        p["finishParticleSize"] = 8;
        p["startColorRed"] = 1.0;
        p["startColorGreen"] = 0.82;
        p["startColorBlue"] = 0.25;
        p["startColorAlpha"] = 1.0;
        p["startColorVarianceRed"] = 0;
        p["startColorVarianceGreen"] = 0.15;
        p["startColorVarianceBlue"] = 0.2;
        p["startColorVarianceAlpha"] = 0;
        p["finishColorRed"] = 1.0;
        p["finishColorGreen"] = 0.55;
        p["finishColorBlue"] = 0.1;
        p["finishColorAlpha"] = 0.0;
        p["finishColorVarianceRed"] = 0;
        p["finishColorVarianceGreen"] = 0.1;
        p["finishColorVarianceBlue"] = 0.1;
        p["finishColorVarianceAlpha"] = 0;
        auto& emitter = view().add<engine::ParticleEmitter>(
            engine::ParticleParams::fromJson(p), static_cast<std::uint32_t>(app_.frame() + 7));
        emitter.setPosition(x, y);
        emitter.setName("winBurst");
        engine::driveEmitter(app_, emitter);
    });
}

// Keeps the beat's face on the head of the swinging frame.
void GamePlay::placeFace() {
    if (!ui_.face) return;
    const float drawn = ui_.person->rotation();
    const float r = drawn * std::numbers::pi_v<float> / 180.f;
    const float d = kHeadY * kGallowsScale;
    ui_.face->setPosition(kHookX - std::sin(r) * d, kHookY + std::cos(r) * d);
    ui_.face->setRotation(drawn);
}

// Runs every frame of a solo round, so a life regained while playing shows at once. The recovery
// timer and life count are copied back each time, but the data is saved only when the check
// reports a change.
void GamePlay::onLifeCheck() {
    auto& d = game_.data();
    const auto life = game_.checkNewLife();
    d.timerRecover = life.timerRecover;
    d.life = life.life;
    if (life.changed) game_.SaveGameData();
    ui_.lives->setText(livesText(d.life));
}

void GamePlay::tick() {
    tickTimer_ = app_.timers().after(kTickMs, [this](const engine::TimerEvent&) { tick(); });
    if (rules_.tick().timedOut) timedOut_ = true;
    ui_.countdown->setText(std::to_string(rules_.remaining()));
    refresh();
    const int left = rules_.remaining();
    if (!timedOut_ && !rules_.finished() && left > 0 && left % kSpokenEvery == 0)
        announce(Replace(say("segundos"), "<@N>", std::to_string(left)));
}

// Shows the rules' state: only what changed is touched, so nothing is re-rendered needlessly.
void GamePlay::refresh() {
    for (int i = 0; i < kKeyCount; ++i) {
        Key& k = ui_.keys[static_cast<std::size_t>(i)];
        const KeyLook look = rules_.keyLook(i);
        if (look != k.shown) {
            k.face->setFrame(keyLookName(look));
            if (k.mark) showKeyMark(*k.mark, look);
            k.shown = look;
        }
    }
    for (int i = 0; i < rules_.slots(); ++i) {
        Slot& s = ui_.slots[static_cast<std::size_t>(i)];
        const bool null = rules_.showsNull(i);
        if (null != s.shownNull) {
            s.card->setFrame(null ? "null" : "trace");
            s.shownNull = null;
        }
        s.letter->setVisible(rules_.revealed(i));
        if (rules_.revealed(i) && rules_.misses() < MatchRules::kMaxMisses) s.found = true;
    }
    ui_.person->setFrame(std::to_string(rules_.characterFrame()));
    ui_.shadow->setVisible(rules_.misses() > 0);
    ui_.back->setAlpha(rules_.acted() && !duel_ ? 0.5f : 1.f);  // a duel can always ask to leave
    ui_.overlay->setVisible(rules_.overlay());
    ui_.countdown->setAlpha(rules_.countdownAlpha());
    syncCountdown();
}

// Brings the timer into line with the rules' pause state. It may be called at any time, since it
// acts only when the two differ; a paused timer keeps its id, so the same second is resumed.
void GamePlay::syncCountdown() {
    auto& timers = app_.timers();
    // No tick is pending, for instance before the first one is armed, so there is nothing to pause
    // or resume.
    if (!timers.isActive(tickTimer_)) return;
    const bool paused = timers.isPaused(tickTimer_);
    if (rules_.countdownPaused() && !paused)
        timers.pause(tickTimer_);
    else if (!rules_.countdownPaused() && paused)
        timers.resume(tickTimer_);
}

// --- Input --------------------------------------------------------------------------------

bool GamePlay::onKey(const engine::KeyEvent& e) {
    if (e.phase == engine::KeyPhase::Text) {
        // Plain letters also arrive by name; only the accented ones of a national layout
        // are taken here.
        if (e.text.size() == 1) return false;
        const int key = keyIndexOfText(e.text, specialKeys_);
        if (key < 0) return false;
        pressKey(key);
        return true;
    }
    if (e.name == "back") {
        if (e.phase == engine::KeyPhase::Up) back();
        return true;
    }
    if (e.name.size() == 1) {
        const int key = keyIndexOf(e.name[0]);
        if (key < 0) return false;
        if (e.phase == engine::KeyPhase::Up) pressKey(key);
        return true;
    }
    // Left and right keep to the keyboard's row; the focus walks on past its ends.
    if ((e.name == "left" || e.name == "right") && e.phase == engine::KeyPhase::Down &&
        app_.focus().ringShown())
        return moveAlongRow(e.name == "right" ? 1 : -1);
    return false;
}

bool GamePlay::moveAlongRow(int direction) {
    const engine::FocusItem* item = focusOrder().focused();
    if (!item) return false;
    int key = -1;
    for (int i = 0; i < kKeyCount; ++i)
        if (ui_.keys[static_cast<std::size_t>(i)].face == item->object) key = i;
    if (key < 0) return false;
    const auto& places = keyboardLayout();
    const float row = places[static_cast<std::size_t>(key)].y;
    for (int j = key + direction;
         j >= 0 && j < kKeyCount && places[static_cast<std::size_t>(j)].y == row; j += direction)
        if (focusOrder().focus(*ui_.keys[static_cast<std::size_t>(j)].face)) return true;
    focusOrder().move(direction > 0 ? engine::FocusMove::Next : engine::FocusMove::Previous);
    return true;
}

void GamePlay::pressKey(int key) {
    const GuessOutcome outcome = rules_.guess(key);
    if (outcome == GuessOutcome::Refused) return;
    game_.audioManager().PlaySound("key");
    refresh();
    announceGuess(key, outcome);
}

void GamePlay::touchSlot(int slot) {
    const bool used = slot >= 0 && slot < rules_.slots();
    const bool wasHidden = used && !rules_.revealed(slot);
    if (!rules_.pickSlot(slot)) return;
    refresh();
    // Back to the hint that asked for the slot.
    if (!duel_) focusOrder().focus(*ui_.items[0].button);
    const std::string letter = used ? forms_.key[static_cast<std::size_t>(slot)] : "";
    const bool shown = wasHidden && letter != " " && letter != "-";
    announce((shown ? Replace(say("acerto"), "<@LETTER>", letter) + " " : std::string()) +
             spokenWord());
}

void GamePlay::toggleHelp() {
    if (!rules_.canToggleHelp()) return;
    game_.audioManager().PlaySound("itemClock");
    const engine::FocusItem* was = focusOrder().focused();
    rules_.toggleHelp();
    refresh();
    // The panel takes the focus on its close button and gives it back where it was.
    if (rules_.mode() == InputMode::Box) {
        focusBeforePanel_ = was ? was->object : nullptr;
        focusOrder().focus(*ui_.close);
        const auto& d = game_.data();
        announce(d.text(sceneId::gamePlay, "titulo") + ". " + d.text(sceneId::gamePlay, "letra") +
                 " " + d.text(sceneId::gamePlay, "palavra") + " " +
                 d.text(sceneId::gamePlay, "tempo"));
    } else if (was && was->object == ui_.close) {
        if (!focusBeforePanel_ || !focusOrder().focus(*focusBeforePanel_))
            focusOrder().focus(*ui_.help);
    }
}

void GamePlay::useItem(int item) {
    auto& d = game_.data();
    std::array<int*, 3> counts{&d.oneWord, &d.allWord, &d.timer};
    int& count = *counts[static_cast<std::size_t>(item)];
    if (!rules_.canUseItem(count)) return;
    auto* button = ui_.items[static_cast<std::size_t>(item)].button;
    if (!app_.reducedMotion()) game_.ShowParticle(button->x(), button->y());
    game_.audioManager().PlaySound("useItem");
    --count;
    ui_.items[static_cast<std::size_t>(item)].count->setText(std::to_string(count));
    switch (item) {
        case 0:
            rules_.useRevealLetter();
            break;
        case 1:
            rules_.useRevealWord();
            break;
        default:
            rules_.useExtraTime();
            break;
    }
    refresh();
    if (item == 0) {
        // The slots take the focus while the hint waits for one.
        for (int i = 0; i < rules_.slots(); ++i)
            if (focusOrder().focus(*ui_.slots[static_cast<std::size_t>(i)].card)) break;
        announce(say("escolha"));
    } else if (item == 2) {
        announce(
            Replace(say("segundos"), "<@N>", std::to_string(rules_.limit() - rules_.elapsed())));
    }
}

// --- What a reader hears --------------------------------------------------------------------

std::string GamePlay::say(const char* key) const {
    return boardVoice(game_.data(), key);
}

std::string GamePlay::spokenWord() const {
    std::vector<bool> revealed;
    for (int i = 0; i < rules_.slots(); ++i) revealed.push_back(rules_.revealed(i));
    return spokenBoard(game_.data(), forms_.display, revealed);
}

// "A is in the word. 5 letters: ..." or "Z is not in the word, 4 misses left. 5 letters: ..."
void GamePlay::announceGuess(int key, GuessOutcome outcome) {
    std::string said =
        spokenGuess(game_.data(), key, outcome, MatchRules::kMaxMisses - rules_.misses());
    // The last miss shows the whole word, which the result says next.
    if (rules_.misses() < MatchRules::kMaxMisses) said += " " + spokenWord();
    announce(said);
}

void GamePlay::announceResult() {
    std::string word;
    for (const auto& c : forms_.display) word += c;
    const char* key = rules_.won() ? "ganhou" : timedOut_ ? "tempoEsgotado" : "perdeu";
    announce(Replace(say(key), "<@WORD>", word), engine::Politeness::Assertive);
}

// Shared by the on-screen button and the back key. A duel asks for confirmation first, while a
// solo round leaves directly, and only while the rules still permit it.
void GamePlay::back() {
    if (duel_) {
        askToLeaveDuel();
        return;
    }
    if (leaving_ || !rules_.canLeaveByBack()) return;
    game_.audioManager().StopMusic();
    game_.audioManager().PlaySound("button");
    leave(sceneId::gameCategory);
}

void GamePlay::askToLeaveDuel() {
    if (leaving_) return;
    game_.audioManager().PlaySound("button");
    leaveQuestion_.ask(subscriptions(), game_, [this] {
        // Checked again because the answer comes later: the round may have ended and begun to
        // leave while the question was open.
        if (leaving_) return;
        game_.audioManager().StopMusic();
        leave(sceneId::gameTitle);
    });
}

void GamePlay::leaveToResult() {
    // This runs from a delayed timer, so the player may already be on the way out by another
    // route.
    if (leaving_) return;
    // A duel passes on only the result and the number of misses. It has to return before the code
    // below, which touches the win streak, the lives and the lives text.
    if (duel_) {
        leave(sceneId::gameTwoPlayers,
              TwoPlayersStage::result(rules_.won(), rules_.misses()).toJson());
        return;
    }
    auto& d = game_.data();
    // Gathers what the result scene needs before leaving, including the one-based word number,
    // which together with the category identifies the word played.
    const MatchOutcome outcome{rules_.won(), rules_.misses(), joinKeyForm(rules_.keyForm()),
                               d.idCategory, idSelect_,       rules_.remaining()};
    // The call takes the streak counters and the life count, and a true result means the lives
    // text has to be redrawn.
    if (updateWinStreak(rules_.won(), d.sequenceWin, d.maxSequenceWin, d.life))
        ui_.lives->setText(livesText(d.life));
    game_.debugMessage("sequencia",
                       std::to_string(d.sequenceWin) + " / " + std::to_string(d.maxSequenceWin));
    leave(sceneId::gameFinish, outcome.toJson());
}

void GamePlay::destroy() {
    game_.ClearSceneMemory(view());
    // The raw pointers refer to objects that were just freed with the view, so they are set back
    // to null together with the slot list and the cloud layers.
    ui_ = Objects{};
}

}  // namespace

// The way in for other code: the class itself is hidden in the unnamed namespace, so callers see
// only the engine's scene type. The game object is held by reference and must outlive the scene.
std::unique_ptr<engine::Scene> makeGamePlay(Game& game) {
    return std::make_unique<GamePlay>(game);
}

}  // namespace hangman
