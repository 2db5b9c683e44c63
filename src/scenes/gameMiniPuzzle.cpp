/*
 * Runs a race in which the player guesses words letter by letter while a submarine, a shark and a
 * bar of flags show the progress. RaceRules holds the state of the race and of the word; the
 * screen feeds it guesses, one-second ticks and frames, and showRules copies that state onto the
 * pictures. newWord, onWordEnd and a delayed timer form a loop, until a frame reports the run over
 * and leaveAfterRun takes its place. leaving_, confirmOpen_ and runOver_ decide which of these may
 * still act. build must come before newWord, which writes into the pictures made there.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/log.h"
#include "engine/text/utf8.h"
#include "game.h"
#include "rules/functions.h"
#include "rules/matchRules.h"
#include "rules/miniGameRules.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "ui/assetPaths.h"
#include "ui/bubble.h"
#include "ui/matchBoard.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameMiniPuzzle;
constexpr const char* kLobby = sceneId::gameMiniPuzzleOpen;
constexpr const char* kMusic = "minGame01.mp3";
constexpr double kTickMs = 1000;
constexpr double kAbandonFadeMs = 400;
constexpr int kBubbleCount = 10;

// Top bar.
constexpr float kBarY = 44;
constexpr float kFaceX = 142, kLivesX = 170;
constexpr float kCoinX = 462, kCoinTextX = 494;
// The category name has the strip between the top bar and the flags' tips.
constexpr float kCategoryX = 16, kCategoryY = 113, kCategoryTop = 92, kCategoryBottom = 134;
constexpr float kCategorySize = 34;

// Progress bar: the red fill starts at the groove's left end.
constexpr float kProgressY = 180;
// With the first pole at 140 - 9 = 131, a fill 45 units wide ends at flag 1 and one of 90 at flag
// 2: one flag pitch for each checkpoint.
constexpr float kFillLeft = 86;
constexpr float kFillHeight = 8;
constexpr float kFlagFirstX = 140, kFlagPitch = 45;
constexpr float kFlagPoleOffset = -9;  // pole of a centred 32 px flag, on the fill's mark

constexpr float kMarkerY = 262;
constexpr float kClockX = 565, kClockY = 282;
constexpr float kBoostBelow = 60;  // the wake rides this far under the submarine's top
constexpr float kBoostLeft = -72;  // its right end meets the propeller
constexpr float kHalf = 0.5f;

const engine::Color kInk = engine::Color::rgb255(58, 36, 22);
const engine::Color kFill = engine::Color::rgb255(157, 0, 21);

// Flags count from 1: flag 1 is centred at 140, flag 2 at 185.
float flagX(int flag) {
    return kFlagFirstX + kFlagPitch * static_cast<float>(flag - 1);
}

// The view owns the pictures, so the raw pointers in ui_ are good only between build and destroy.
class GameMiniPuzzle : public Screen {
public:
    explicit GameMiniPuzzle(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override;
    void destroy() override;

private:
    struct Slot {
        engine::Group* group = nullptr;
        engine::Sprite* card = nullptr;
        engine::Text* letter = nullptr;
    };
    struct Key {
        engine::Sprite* face = nullptr;
        // The look last drawn. It has to start as the look the cap is built with, since showRules
        // skips a key whose look equals it.
        KeyLook shown = KeyLook::Nulo;
    };
    // Everything on screen; ClearSceneMemory frees it with the view.
    struct Objects {
        std::unique_ptr<Parallax> sea;
        std::unique_ptr<Bubbles> bubbles;
        engine::Image* submarine = nullptr;
        engine::Image* boost = nullptr;
        engine::Image* shark = nullptr;
        engine::Text* money = nullptr;
        engine::Image* coin = nullptr;
        engine::Image* back = nullptr;
        engine::Text* category = nullptr;
        engine::Text* categoryShadow = nullptr;
        engine::Rect* categoryBox = nullptr;
        engine::Text* lives = nullptr;
        engine::Text* countdown = nullptr;
        engine::Rect* fill = nullptr;
        std::array<engine::Image*, kMiniCheckpoints> flags{};
        std::array<bool, kMiniCheckpoints> flagShownGreen{};
        engine::Text* marker = nullptr;
        std::array<Key, kKeyCount> keys;
        std::vector<Slot> slots;
        engine::Rect* overlay = nullptr;
        std::shared_ptr<const engine::ImageSheet> slotLooks;
    };

    void build();
    void buildTop();
    void buildProgress();
    void buildKeyboard();
    void ensureSlots(int count);

    // Draws a word and starts it on the rules and the slots. False if no category holds a word;
    // the rules are then left untouched.
    bool newWord();
    void layoutSlots(const WordForms& forms);
    void tick();
    void stopCountdown();
    void onFrame();
    void onWordEnd(const RaceFrame& f);
    // Redraws from rules_ and the screen's own flags without advancing anything, so ticks, frames,
    // guesses and blinks can all call it.
    void showRules();
    // True means the key was consumed. Letters act on release, yet their press is consumed too.
    bool onKey(const engine::KeyEvent& e);
    void pressKey(int key);
    void confirmLeave();
    void answerLeave(int button);
    void leaveAfterRun();
    void leaveToLobby();

    Objects ui_;
    RaceRules rules_;
    SpecialKeys letters_;
    std::vector<CategoryInfo> categories_;
    // Zero means no countdown is pending. The id changes with each tick, as tick schedules its own
    // successor.
    engine::TimerId tickTimer_ = 0;
    engine::TimerId blinkTimer_ = 0;
    // Set from a word's end until the next word starts: the solution is shown and flashes, with
    // blinkHidden_ as the dark half of the flash.
    bool blinking_ = false;
    bool blinkHidden_ = false;
    // While set, the countdown is paused, the word is hidden and guesses are refused; onFrame
    // still runs.
    bool confirmOpen_ = false;
    // Set when the last word of the run ends, so confirmLeave stays shut while leaveAfterRun is
    // awaited.
    bool runOver_ = false;
};

// --- Building -----------------------------------------------------------------------------

void GameMiniPuzzle::create(const nlohmann::json&) {
    game_.bands().recolor(68, 193, 181, 133, 125, 64);
    game_.audioManager().PlayMusic(kMusic, true);
    categories_ = game_.categories().index();
    game_.bannerManager().Show("banner", "top");
    setScreenName(game_.data().text(sceneId::gameMiniPuzzleOpen, "titulo"));
    // Needed before newWord, which passes the table to makeWordForms; onKey also uses it for typed
    // accented letters.
    letters_ = letterTableKeys(game_.LoadJson(asset::jsonFile("keySpecial.json")));
    build();
    // Failure returns before the listeners below are registered, so no frame or key of theirs
    // reaches a race without a word.
    if (!newWord()) {
        // No words in this language at all: there is nothing to race with.
        leaveToLobby();
        return;
    }
    listenFrames([this](const engine::FrameEvent&) { onFrame(); });
    listenFrames(
        [this](const engine::FrameEvent&) { ui_.lives->setText(std::to_string(rules_.lives())); });
    listenKeys([this](const engine::KeyEvent& e) { return onKey(e); });
}

void GameMiniPuzzle::build() {
    auto& res = app_.resources();
    auto& v = view();

    ui_.sea = std::make_unique<Parallax>(v, res);
    ui_.sea->Orientation("horizontal");
    ui_.sea->Create(asset::hi("gameMiniPuzzle/ocean.png"));
    ui_.sea->SetPosition(0, 0);
    ui_.sea->SetSpeed(-1);
    // Order of adding is order of drawing: the bubbles' group comes after the sea and before the
    // submarine, and the wake is added before the hull so that it lies behind it.
    ui_.bubbles = std::make_unique<Bubbles>(kBubbleCount, v.add<engine::Group>(), res, game_.rng());

    ui_.boost = &v.add<engine::Image>(res, asset::hi("gameMiniPuzzle/turbo.png"));
    ui_.boost->setAnchor(0, 0);
    ui_.boost->setScale(kHalf, kHalf);
    ui_.boost->setVisible(false);
    ui_.submarine = &v.add<engine::Image>(res, asset::hi("gameMiniPuzzle/submarine.png"));
    ui_.submarine->setAnchor(0, 0);
    ui_.submarine->setScale(kHalf, kHalf);
    ui_.shark = &v.add<engine::Image>(res, asset::hi("gameMiniPuzzle/shark.png"));
    ui_.shark->setAnchor(0, 0);
    ui_.shark->setScale(kHalf, kHalf);

    buildTop();
    buildProgress();

    auto& clock = v.add<engine::Image>(res, asset::hi("interface/circleTime.png"));
    clock.setPosition(kClockX, kClockY);
    ui_.countdown = &v.add<engine::Text>(res, std::to_string(RaceRules::kTimeMax),
                                         engine::TextStyle{kGameFont, 46});
    ui_.countdown->setColor(kInk);
    ui_.countdown->setPosition(kClockX, kClockY + 1);  // the face's centre is (55, 56)

    ui_.marker = &v.add<engine::Text>(res, "", engine::TextStyle{kGameFont, 36});
    ui_.marker->setPosition(RaceRules::kMarkerFirstX, kMarkerY);
    ui_.marker->setVisible(false);

    buildKeyboard();
    focusable(*ui_.back, spoken(game_.data(), "voltar"));
    ui_.slotLooks =
        frameStrip(res, asset::hi("gamePlay/view.png"), 63, 82, {"trace", "null", "minus"});
    ensureSlots(kMatchSlots);

    // Added after the first slots, which is why ensureSlots finds no overlay on its first call and
    // has to raise it on later ones.
    ui_.overlay = &v.add<engine::Rect>(640.0f, 960.0f);
    ui_.overlay->setPosition(320, 480);
    ui_.overlay->setFillColor(engine::Color::black());
    ui_.overlay->setAlpha(0.4f);
    ui_.overlay->setVisible(false);
    showRules();
}

void GameMiniPuzzle::buildTop() {
    auto& res = app_.resources();
    auto& v = view();
    v.add<engine::Image>(res, asset::hi("gamePlay/top.png")).setPosition(320, 50);
    auto& back = v.add<engine::Image>(res, asset::hi("gamePlay/btBack.png"));
    back.setPosition(52, kBarY + 2);
    ui_.back = &back;
    // Acts on a release over the button, so a finger that slides off cancels the press. The other
    // phases are consumed too.
    back.setTouchHandler([this, &back](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended && back.hitTest({e.x, e.y})) confirmLeave();
        return true;
    });

    auto& face = v.add<engine::Image>(res, game_.personFolder() + "/salvo.png");
    face.setScale(0.2f, 0.2f);
    face.setPosition(kFaceX, kBarY);
    ui_.lives = &v.add<engine::Text>(res, std::to_string(rules_.lives()),
                                     engine::TextStyle{kGameFont, 44, engine::TextAlign::Left});
    ui_.lives->setAnchor(0, 0.5f);
    ui_.lives->setPosition(kLivesX, kBarY);

    ui_.coin = &v.add<engine::Image>(res, asset::hi("gamePlay/moeda.png"));
    ui_.coin->setScale(0.8f, 0.8f);
    ui_.coin->setPosition(kCoinX, kBarY);
    ui_.money = &v.add<engine::Text>(res, std::to_string(game_.data().money),
                                     engine::TextStyle{kGameFont, 44, engine::TextAlign::Left});
    ui_.money->setAnchor(0, 0.5f);
    ui_.money->setPosition(kCoinTextX, kBarY);

    // Left-aligned, so the Shadow helper's centred pair is built here by hand.
    const engine::TextStyle style{kGameFont, kCategorySize, engine::TextAlign::Left};
    // Stays hidden: it only gives fitText its bounds, 640 - 32 = 608 wide and 134 - 92 = 42 high,
    // centred on y 113, the text's own line.
    ui_.categoryBox = &v.add<engine::Rect>(640 - 2 * kCategoryX, kCategoryBottom - kCategoryTop);
    ui_.categoryBox->setPosition(320, (kCategoryTop + kCategoryBottom) / 2);
    ui_.categoryBox->setVisible(false);
    ui_.categoryShadow = &v.add<engine::Text>(res, "", style);
    ui_.categoryShadow->setColor(engine::Color::black());
    ui_.categoryShadow->setAnchor(0, 0.5f);
    ui_.categoryShadow->setPosition(kCategoryX, kCategoryY + kCategorySize * 0.08f);
    ui_.category = &v.add<engine::Text>(res, "", style);
    ui_.category->setAnchor(0, 0.5f);
    ui_.category->setPosition(kCategoryX, kCategoryY);
}

void GameMiniPuzzle::buildProgress() {
    auto& res = app_.resources();
    auto& v = view();
    v.add<engine::Image>(res, asset::hi("itens/barra_horizontal.png")).setPosition(320, kProgressY);
    // Anchored at its left end, so setWidth in showRules makes it grow to the right from the
    // groove's start.
    ui_.fill = &v.add<engine::Rect>(0.0f, kFillHeight);
    ui_.fill->setAnchor(0, 0.5f);
    ui_.fill->setPosition(kFillLeft, kProgressY);
    ui_.fill->setFillColor(kFill);
    ui_.fill->setStrokeWidth(0);
    ui_.fill->setVisible(false);
    for (int i = 1; i <= kMiniCheckpoints; ++i) {
        auto& flag = v.add<engine::Image>(res, asset::hi("itens/flag_cinza.png"));
        flag.setAnchor(0.5f, 1);  // standing on the bar
        flag.setPosition(flagX(i), kProgressY - 4);
        ui_.flags[static_cast<std::size_t>(i - 1)] = &flag;
        auto& label = v.add<engine::Text>(res, std::to_string(kMiniCheckpointKm * i),
                                          engine::TextStyle{kGameFont, 20});
        label.setPosition(flagX(i) + kFlagPoleOffset, kProgressY + 20);
    }
}

void GameMiniPuzzle::buildKeyboard() {
    // The qualified name is needed, because the member buildKeyboard hides the free function. The
    // index of a cap, of the layout and of a key in the rules must agree: showRules and pressKey
    // use one number for all three.
    const auto caps =
        hangman::buildKeyboard(view(), app_.resources(), kInk, [this](int i) { pressKey(i); });
    const auto& layout = keyboardLayout();
    for (std::size_t i = 0; i < caps.size(); ++i) {
        ui_.keys[i].face = caps[i].face;
        // The keys first, as the letters are what the race is played with; a used key keeps
        // its place and, as under a finger, does nothing.
        focusable(*caps[i].face, std::string(1, static_cast<char>(layout[i].letter - 'a' + 'A')));
    }
}

// A longer word than the row holds gets more slots instead of a crash; the row shrinks.
void GameMiniPuzzle::ensureSlots(int count) {
    auto& res = app_.resources();
    // Slots are added and kept, and layoutSlots hides the spare ones, so a short word after a long
    // one reuses the same row.
    while (static_cast<int>(ui_.slots.size()) < count) {
        const SlotCard c = addSlotCard(view(), res, ui_.slotLooks, kInk);
        ui_.slots.push_back({c.group, c.card, c.letter});
    }
    // The dark layer stays above every slot.
    if (ui_.overlay) ui_.overlay->toFront();
}

// --- Words --------------------------------------------------------------------------------

bool GameMiniPuzzle::newWord() {
    const int n = static_cast<int>(categories_.size());
    if (n == 0) return false;
    // Locked or not, every category may give the word; an empty list passes to the next.
    const int first = drawIndex(n, game_.rng());
    std::vector<std::string> words;
    int c = first;
    // Walks on from the drawn category and wraps round: with 5 categories and first at 3 it tries
    // 3, 4, 0, 1, 2 and stops at the first list that is not empty. c stays on the category that
    // gave it.
    for (int tried = 0; tried < n && words.empty(); ++tried) {
        c = (first + tried) % n;
        // words numbers the categories from 1, while categories_ is indexed from 0.
        words = game_.categories().words(c + 1);
    }
    if (words.empty()) return false;
    auto& d = game_.data();
    d.selected = categories_[static_cast<std::size_t>(c)].name;
    const std::string shownName = engine::utf8::upper(d.selected);
    ui_.category->setText(shownName);
    ui_.categoryShadow->setText(shownName);
    ui_.category->setFontSize(kCategorySize);  // each name is fitted from the full size
    fitText(*ui_.category, *ui_.categoryBox, {}, ui_.categoryShadow);

    const std::string& word =
        words[static_cast<std::size_t>(drawIndex(static_cast<int>(words.size()), game_.rng()))];
    game_.debugMessage("word", word);
    const WordForms forms = makeWordForms(word, letters_);
    rules_.startWord(forms.key);
    layoutSlots(forms);
    // Runs the first tick at once and starts the chain of timers. The previous chain has to be
    // stopped by then, as onWordEnd does, or two would count down together.
    tick();
    if (blinkTimer_) app_.timers().cancel(blinkTimer_);
    blinkTimer_ = 0;
    // After a finished word, tick has just drawn the new one with blinking_ still set, which makes
    // its letters visible. Clearing the flags and calling showRules again hides them within the
    // same call.
    blinking_ = blinkHidden_ = false;
    showRules();
    return true;
}

void GameMiniPuzzle::layoutSlots(const WordForms& forms) {
    const int n = static_cast<int>(forms.key.size());
    ensureSlots(n);
    const SlotLayout layout = slotLayout(forms.key);
    for (int i = 0; i < static_cast<int>(ui_.slots.size()); ++i) {
        Slot& s = ui_.slots[static_cast<std::size_t>(i)];
        s.card->setFrame("trace");
        s.letter->setVisible(false);
        if (i >= n) {
            s.group->setVisible(false);
            continue;
        }
        // display is read with the index of key, so it must have an entry for each slot. The
        // entries are strings because one accented letter takes several bytes in UTF-8.
        const auto& shown = forms.display[static_cast<std::size_t>(i)];
        s.group->setPosition(layout.x[static_cast<std::size_t>(i)],
                             layout.y[static_cast<std::size_t>(i)]);
        s.group->setScale(layout.scale, layout.scale);
        // The gap is made with alpha because showRules sets the group's visibility and the card's
        // frame, but leaves the card's alpha alone.
        s.card->setAlpha(shown == " " ? 0.f : 1.f);  // a space is an empty gap
        s.letter->setText(shown);
    }
}

void GameMiniPuzzle::tick() {
    rules_.tick();
    ui_.countdown->setText(std::to_string(rules_.secondsLeft()));
    // Each call renews a single timer, so cancelling or pausing tickTimer_ holds up the whole
    // countdown.
    tickTimer_ = app_.timers().after(kTickMs, [this](const engine::TimerEvent&) { tick(); });
    // A word that starts under the leave confirmation waits for its answer too.
    if (confirmOpen_) app_.timers().pause(tickTimer_);
    showRules();
}

void GameMiniPuzzle::stopCountdown() {
    if (tickTimer_) app_.timers().cancel(tickTimer_);
    tickTimer_ = 0;
}

// --- Frame --------------------------------------------------------------------------------

void GameMiniPuzzle::onFrame() {
    ui_.sea->Update();
    // Bubbles rise on their own: still, for a player who asked for less motion.
    if (!app_.reducedMotion()) ui_.bubbles->Update();
    // Moves the race on by one frame. f is a local result, so its events have to be turned into
    // sounds and particles in this call.
    const RaceFrame f = rules_.frame();
    auto& audio = game_.audioManager();
    if (f.boostStep && !app_.reducedMotion()) ui_.bubbles->SpeedUp();
    if (f.bubblesSound) audio.PlaySound("bubbles");
    if (f.hitStarted) {
        game_.ShowParticle(rules_.subX() + 80, rules_.subY() + 50);  // the submarine's middle
        audio.PlaySound("hitSubmarine");
    }
    // Sets blinking_ before the showRules that closes this method, so the solution appears in the
    // same frame.
    if (f.wordEnd != WordEnd::None) onWordEnd(f);
    if (f.milestone) {
        ui_.marker->setText("x" + std::to_string(rules_.markerNumber()));
        game_.ShowParticle(rules_.markerX(), kMarkerY);
    }
    if (f.lifeGained) {
        game_.ShowParticle(kLivesX + 20, kBarY);
        audio.PlaySound("zap");
    }
    showRules();
}

void GameMiniPuzzle::onWordEnd(const RaceFrame& f) {
    auto& audio = game_.audioManager();
    auto& d = game_.data();
    blinking_ = true;
    blinkHidden_ = false;
    // Flips the word between shown and hidden. newWord cancels this timer, or leaveAfterRun does
    // after the last word.
    blinkTimer_ = app_.timers().after(
        RaceRules::kBlinkMs,
        [this](const engine::TimerEvent&) {
            blinkHidden_ = !blinkHidden_;
            showRules();
        },
        0);
    // The clock rests between words; newWord starts it again through tick.
    stopCountdown();
    if (f.wordEnd == WordEnd::Solved) {
        audio.PlaySound("soundAcerto");
        game_.ShowParticle(ui_.coin->x(), ui_.coin->y());
        d.money += f.coins;
        ui_.money->setText(std::to_string(d.money));
        // Coins are saved word by word, so those already won are kept if the run is abandoned
        // later.
        game_.SaveGameData();
    } else {
        audio.PlaySound("soundErro");
    }
    if (f.runOver) {
        runOver_ = true;
        // Has to run before the save below, as it works on the two saved distances. Abandoning
        // through answerLeave does not pass here, so it records no distance.
        if (rules_.record(d.kmPercorrido, d.kmPercorridoUltimoJogo))
            game_.GA().SendEvent(kScene, "MiniGame-01 : NEW RECORD", std::to_string(rules_.km()));
        game_.SaveGameData();
        app_.timers().after(RaceRules::kNextWordMs,
                            [this](const engine::TimerEvent&) { leaveAfterRun(); });
        return;
    }
    app_.timers().after(RaceRules::kNextWordMs, [this](const engine::TimerEvent&) {
        // The player may have confirmed leaving during the wait; a new word would then start a
        // countdown on a screen that is going away.
        if (!leaving_) newWord();
    });
}

// Shows the rules' state; pictures whose look did not change are left alone.
void GameMiniPuzzle::showRules() {
    const float subX = rules_.subX(), subY = rules_.subY();
    ui_.submarine->setPosition(subX, subY);
    ui_.submarine->setVisible(rules_.subVisible());
    ui_.submarine->setFilter(rules_.swirl() ? engine::Filter::swirl(0.2f) : engine::Filter::none());
    ui_.boost->setPosition(subX + kBoostLeft, subY + kBoostBelow);
    ui_.boost->setVisible(rules_.boostVisible());
    ui_.boost->setAlpha(rules_.boostAlpha());
    ui_.shark->setPosition(rules_.sharkX(), rules_.sharkY());
    // At its start the half-size picture still reaches 10 units onto the screen: a sliver at
    // the edge that reads as a fault, so it waits out of sight until it moves.
    ui_.shark->setVisible(rules_.sharkX() > RaceRules::kSharkStartX);

    ui_.fill->setWidth(rules_.fillWidth());
    ui_.fill->setVisible(rules_.fillWidth() > 0);
    auto& res = app_.resources();
    for (int i = 1; i <= kMiniCheckpoints; ++i) {
        const auto n = static_cast<std::size_t>(i - 1);
        // Without the shown flag, each call after the checkpoint is reached would add another
        // green image.
        if (!rules_.flagGreen(i) || ui_.flagShownGreen[n]) continue;
        // A flag turns green once: the grey picture gives way to the green one.
        auto* grey = ui_.flags[n];
        auto& green = grey->parent()->add<engine::Image>(res, asset::hi("itens/flag_verde.png"));
        green.setAnchor(0.5f, 1);
        green.setPosition(grey->x(), grey->y());
        grey->setVisible(false);
        ui_.flags[n] = &green;
        ui_.flagShownGreen[n] = true;
    }
    ui_.marker->setVisible(rules_.markerVisible());
    ui_.marker->setX(rules_.markerX());

    for (int i = 0; i < kKeyCount; ++i) {
        Key& k = ui_.keys[static_cast<std::size_t>(i)];
        const KeyLook look = rules_.keyLook(i);
        if (look == k.shown) continue;
        k.face->setFrame(keyLookName(look));
        k.shown = look;
    }
    // With the misses used up, the word's cards all take the look of a revealed one, guessed or
    // not.
    const bool lost = rules_.errado() >= RaceRules::kMaxMisses;
    // The word is hidden under the alert as well, so the paused clock gives no extra time to study
    // it.
    const bool slotsShown = !confirmOpen_ && !(blinking_ && blinkHidden_);
    for (int i = 0; i < rules_.slots() && i < static_cast<int>(ui_.slots.size()); ++i) {
        Slot& s = ui_.slots[static_cast<std::size_t>(i)];
        const bool revealed = rules_.revealed(i);
        s.group->setVisible(slotsShown);
        s.card->setFrame(revealed || lost ? "null" : "trace");
        // The blinking word shows its solution, so a lost word is seen whole.
        s.letter->setVisible(revealed || blinking_);
    }
}

// --- Input --------------------------------------------------------------------------------

bool GameMiniPuzzle::onKey(const engine::KeyEvent& e) {
    if (e.phase == engine::KeyPhase::Text) {
        // Plain letters also arrive by name; only the accented ones are taken here.
        if (e.text.size() == 1) return false;
        // The size test above counts bytes: é takes two in UTF-8, so it gets this far and is
        // looked up in the letter table.
        const int key = keyIndexOfText(e.text, letters_);
        if (key < 0) return false;
        pressKey(key);
        return true;
    }
    if (e.name == "back") {
        if (e.phase == engine::KeyPhase::Up) confirmLeave();
        return true;  // the press is swallowed too
    }
    if (e.name.size() == 1) {
        const int key = keyIndexOf(e.name[0]);
        // A single character without a key on the board is passed on, not swallowed.
        if (key < 0) return false;
        if (e.phase == engine::KeyPhase::Up) pressKey(key);
        return true;
    }
    return false;
}

void GameMiniPuzzle::pressKey(int key) {
    // Touches and typed letters both arrive here, so this one test covers both ways of guessing.
    if (leaving_ || confirmOpen_ || !rules_.canGuess(key)) return;
    game_.audioManager().PlaySound("key");
    rules_.guess(key);
    showRules();
}

void GameMiniPuzzle::confirmLeave() {
    // Once the run is over it is recorded and on its way out: there is nothing to abandon.
    if (leaving_ || runOver_ || confirmOpen_) return;
    confirmOpen_ = true;
    // Zero between words, when there is no countdown to pause. If a new word starts under the
    // alert, tick pauses the timer it creates.
    if (tickTimer_) app_.timers().pause(tickTimer_);
    const auto& d = game_.data();
    // answerLeave takes button 1, the first in this list, as OK; any other number goes on with the
    // race.
    showAlert(d.text(kScene, "alerta"), d.text(kScene, "mensagem"), {"OK", "CANCELAR"},
              [this](int button) { answerLeave(button); });
    ui_.overlay->setVisible(true);
    showRules();
}

void GameMiniPuzzle::answerLeave(int button) {
    // If leaveAfterRun has gone ahead while the alert stood open, a late answer must not ask for a
    // second scene change.
    if (leaving_) return;
    confirmOpen_ = false;
    if (button == 1) {
        game_.bannerManager().Hide("banner");
        game_.GA().SendEvent(kScene, "MiniGame-01", "ABANDONED");
        stopCountdown();
        // The order matters: stopping the sounds after the button's click would cut the click as
        // well.
        game_.audioManager().StopAllSounds();
        game_.audioManager().PlaySound("button");
        leaving_ = true;
        game_.gotoScene(kLobby, leaveEffect(), kAbandonFadeMs);
        return;
    }
    // This may be a newer timer than the one confirmLeave paused, if a word began meanwhile;
    // tickTimer_ names the current one.
    if (tickTimer_) app_.timers().resume(tickTimer_);
    ui_.overlay->setVisible(false);
    showRules();
}

void GameMiniPuzzle::leaveAfterRun() {
    // An OK given to the alert during the wait has already chosen the lobby, and this timer still
    // fires afterwards.
    if (leaving_) return;
    leaving_ = true;
    if (blinkTimer_) app_.timers().cancel(blinkTimer_);
    blinkTimer_ = 0;
    auto& audio = game_.audioManager();
    audio.StopAllSounds();
    audio.PlaySound("button");
    game_.GA().SendEvent("gameMiniPuzzleClose", "KMs", std::to_string(rules_.km()));
    if (KEY_DEBUG_GERAL)
        engine::logLine(
            "==================== Mini Puzzle Game - Interstitial ========================");
    auto& d = game_.data();
    // Set before the branch below, as both ways out need it in place: the last line goes there
    // directly, and the banner scene starts with it already stored in the game data.
    d.zarnBanner.scene = kLobby;
    const std::string fade = leaveEffect();
    if (game_.online()) {
        game_.GA().SendEvent(kScene, "ADS", "INTERSTITIAL");
        // Only a true result leads to the banner scene; offline or without an interstitial, the
        // run goes straight on to the stored scene.
        if (game_.bannerManager().Show("interstitial", "") == true) {
            game_.gotoScene(sceneId::showBannerZarn, fade);
            return;
        }
    }
    game_.gotoScene(d.zarnBanner.scene, fade);
}

void GameMiniPuzzle::leaveToLobby() {
    leaving_ = true;
    game_.gotoScene(kLobby, leaveEffect(), kAbandonFadeMs);
}

void GameMiniPuzzle::destroy() {
    // Both were built on the view, so they are released while its contents still exist. Resetting
    // ui_ comes last and leaves no pointer to a freed picture.
    ui_.sea.reset();
    ui_.bubbles.reset();
    game_.ClearSceneMemory(view());
    ui_ = Objects{};
}

}  // namespace

std::unique_ptr<engine::Scene> makeGameMiniPuzzle(Game& game) {
    return std::make_unique<GameMiniPuzzle>(game);
}

}  // namespace hangman
