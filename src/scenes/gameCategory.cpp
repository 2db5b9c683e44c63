#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/time/tweens.h"
#include "game.h"
#include "rules/categoryRules.h"
#include "rules/functions.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "services/bannerManager.h"
#include "state/myWords.h"
#include "ui/assetPaths.h"
#include "ui/gauge.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"
#include "ui/sliders.h"

namespace hangman {

namespace {

// The sign's and the green button's dark rims.
constexpr float kSignRim = 26, kButtonRim = 8;
constexpr const char* kScene = sceneId::gameCategory;
constexpr int kTapGuardFrames = 20;  // a tap needs more frames than this since the last one
constexpr double kArrowDivisor = 12;
constexpr double kBlinkMs = 1500;
// The arrows are blue on a blue sky: their blink dims them this far and no further.
constexpr float kBlinkFloor = 0.45f;
constexpr float kPageWidth = 640;

// Top bar
using namespace menuBarLayout;
constexpr float kLivesX = 325, kKeyX = 500;  // on the menu bar, beside the coin
constexpr float kLivesIconScale = 0.2f;
constexpr float kCountdownW = 110, kCountdownH = 60;

// Title and pages
constexpr float kTitleY = 158;
constexpr float kSignY = 420;
constexpr float kNameY = 318;
constexpr float kNameSize = 54;
constexpr float kGaugeW = 300, kGaugeH = 60;
constexpr float kGaugeY = 368;  // top edge
constexpr float kCompleteY = 396;
constexpr float kPadlockY = 445;
constexpr float kRowY = 512;  // trophy, play and reset share this row
constexpr float kRowGap = 24;
constexpr float kTrophyScale = 0.75f;
constexpr float kPlayScale = 0.75f;
constexpr float kLockedAlpha = 0.6f;
constexpr float kArrowX = 42;
constexpr float kArrowY = 466;  // below the sun of the backdrop, which ends at y 420
// My words' page makes room for its editor button under the play row, inside the board
// (which ends at y 580, where the sign's frame begins).
constexpr float kMyWordsGaugeY = 360, kMyWordsRowY = 478;
constexpr float kEditY = 549;
constexpr float kEditScaleX = 0.6f, kEditScaleY = 0.55f;
// Behind a locked sign, so the sign reads dimmed rather than the sky showing through it.
constexpr float kShadeW = 452, kShadeH = 372, kShadeRadius = 22;
const engine::Color kShade = engine::Color::rgb255(43, 43, 58);

// Pager marks and foot
constexpr float kMarksY = 650;
constexpr float kMarksSpacing = 25;
// Past this many pages the dots run near the screen's edges and a number says the page.
constexpr int kNumberedPages = 12;
constexpr float kPageNumberY = 684, kPageNumberSize = 36;
constexpr float kMarksStripH = 30;  // a band behind a long row, so it reads as one pager
constexpr float kButtonsY = 752;
constexpr float kStatsX = 220, kShopX = 420;
constexpr float kFootY = 880;
constexpr float kStarX = 215, kLevelBoxX = 375;
constexpr float kLevelBoxW = 200, kLevelBoxH = 60;

const engine::Color kTitleYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kNameYellow = engine::Color::rgb255(255, 255, 128);
const engine::Color kLevelBrown = engine::Color::rgb255(102, 47, 20);

ShadowedText shadowed(engine::Group& group, engine::Resources& res, const std::string& s, float x,
                      float y, float size, engine::Color color) {
    const ShadowPair pair = Shadow(group, res, s, x, y, kGameFont, size, 1);
    pair.white.setColor(color);
    return pair;
}

// A blink that dims its object down to `floor` instead of to nothing.
class FlooredBlink final : public engine::TweenTarget {
public:
    FlooredBlink(engine::DisplayObject& object, float floor)
        : inner_(engine::tweenTargetFor(object)), floor_(floor) {}
    bool alive() const override { return inner_->alive(); }
    float get(engine::Property p) const override {
        const float v = inner_->get(p);
        return p == engine::Property::Alpha ? (v - floor_) / (1 - floor_) : v;
    }
    void set(engine::Property p, float value) override {
        inner_->set(p, p == engine::Property::Alpha ? floor_ + (1 - floor_) * value : value);
    }
    const void* key() const override { return inner_->key(); }

private:
    std::unique_ptr<engine::TweenTarget> inner_;
    float floor_;
};

// Its icon is centred on `x`, the count starts right of it.
engine::Text& countText(engine::Group& group, engine::Resources& res, const std::string& s,
                        float x) {
    engine::TextStyle style{kGameFont, kCountSize, engine::TextAlign::Left};
    auto& t = group.add<engine::Text>(res, s, style);
    t.setAnchor(0, 0.5f);
    t.setPosition(x + kCountGap, kBarY);
    return t;
}

class GameCategory : public Screen {
public:
    explicit GameCategory(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        game_.bannerManager().Hide("banner");
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        categories_ = game_.categories().index();
        // The player's own words come after the content's categories.
        categories_.push_back(
            {game_.categories().name(game_.categories().myWordsCategory()), kMyWordsFile});
        // Coming from the statistics screen the same music goes on without a
        // restart.
        game_.audioManager().PlayMusic("arcade_puzzler.mp3", true);

        build();

        const int n = static_cast<int>(categories_.size());
        pager_ = std::make_unique<Sliders>();
        pager_->Create(view());
        pager_->SetLimitsX(0, n > 0 ? n - 1 : 0, 3);
        pager_->LastPositionX(game_.data().selectX);
        pager_->SetPositionMarkPager(kMarksY, kMarksSpacing);
        pager_->SetCircleColorBack(139, 99, 63);
        pager_->SetCircleColorFore(224, 157, 37);
        o_.pages->setX(static_cast<float>(game_.data().selectX));
        keepPagesNearView();
        game_.data().idCategory = pager_->GetPagerX();

        setScreenName(text("titulo"));
        listenFrames([this](const engine::FrameEvent&) {
            stepClouds();
            stepPages();
            stepLives();
            followFocus();
        });
        listenTouches([this](const engine::TouchEvent& e) {
            paging_ = false;
            feedPager(e);
            return false;
        });
        listenKeys([this](const engine::KeyEvent& e) { return onKey(e); });
        followFocus();
    }

    void destroy() override {
        // Only leaving the screen books it: a run that ends here writes nothing
        // more.
        if (app_.quitting()) return;
        game_.SaveGameData();
        // The gauges and the clouds are owned by this object, so they are released before
        // ClearSceneMemory() clears the view they were built in.
        o_.page.clear();
        builtPages_.clear();
        o_.clouds.reset();
        game_.ClearSceneMemory(view());
    }

private:
    struct Page {
        engine::Group* group = nullptr;
        engine::RoundedRect* shade = nullptr;  // behind the sign while it is locked
        engine::Image* sign = nullptr;
        ShadowedText name;
        std::unique_ptr<Gauge> gauge;
        engine::Group* trophy = nullptr;  // cup and its count
        ShadowedText trophyText;
        engine::Image* play = nullptr;
        engine::Image* padlock = nullptr;
        engine::Group* reset = nullptr;  // button and its caption
        engine::Image* edit = nullptr;   // My words' editor
        ShadowedText complete;
        ShadowedText empty;  // My words without a word yet
    };

    // Everything on screen, freed together by ClearSceneMemory.
    struct Objects {
        std::unique_ptr<Parallax> clouds;
        engine::Image* back = nullptr;
        engine::Image* livesIcon = nullptr;
        engine::Image* keyIcon = nullptr;
        engine::Image* stats = nullptr;
        engine::Image* shop = nullptr;
        engine::Text* lifeText = nullptr;
        engine::Group* countdownBox = nullptr;
        engine::Text* countdown = nullptr;
        ShadowedText keyText;
        engine::Group* pages = nullptr;
        std::vector<Page> page;
        engine::Image* arrowBack = nullptr;
        engine::Image* arrowNext = nullptr;
        ShadowedText pageNumber;  // "3 / 25", with many pages only
    };

    // Release handlers never consume here: every touch also reaches the pager.
    template <class F>
    static void onRelease(engine::DisplayObject& o, F f) {
        // The namespace must be named: the plain name finds this member, which takes no third
        // argument.
        hangman::onRelease(o, f, false);
    }

    void build() {
        auto& v = view();
        const auto& d = game_.data();

        o_.clouds = titleBackdrop(v, res(), 50);

        // Top bar
        o_.back = &menuBar(v, res());
        onRelease(*o_.back, [this] { backButton(); });

        picture(v, res(), "gamePlay/moeda.png", kCoinX, kBarY);
        countText(v, res(), std::to_string(d.money), kCoinX);

        o_.livesIcon = &v.add<engine::Image>(res(), game_.personFolder() + "salvo.png");
        o_.livesIcon->setScale(kLivesIconScale, kLivesIconScale);
        o_.livesIcon->setPosition(kLivesX, kBarY);
        onRelease(*o_.livesIcon, [this] { shopButton(); });
        o_.lifeText = &countText(v, res(), livesText(d.life), kLivesX);

        o_.countdownBox = &v.add<engine::Group>();
        o_.countdownBox->setPosition(kLivesX + kCountGap + kCountdownW / 2 - 6, kBarY);
        woodInset(*o_.countdownBox, kCountdownW, kCountdownH);
        engine::TextStyle small{kGameFont, 17, engine::TextAlign::Center};
        auto& heading = o_.countdownBox->add<engine::Text>(res(), text("restante"), small);
        heading.setPosition(0, -15);
        heading.setColor(kNameYellow);
        engine::TextStyle half{kGameFont, kCountSize / 2, engine::TextAlign::Center};
        o_.countdown = &o_.countdownBox->add<engine::Text>(res(), "", half);
        o_.countdown->setPosition(0, 10);
        o_.countdownBox->setVisible(false);

        auto& keyIcon = picture(v, res(), "gameCategoria/key.png", kKeyX, kBarY);
        onRelease(keyIcon, [this] { shopButton(); });
        o_.keyIcon = &keyIcon;
        o_.keyText = shadowed(v, res(), std::to_string(d.cadeado), 0, kBarY, kCountSize,
                              engine::Color::white());
        for (engine::Text* t : {o_.keyText.text, o_.keyText.copy}) {
            t->setAnchor(0, 0.5f);
            t->translate(kKeyX + kCountGap, 0);
        }

        // Title
        picture(v, res(), "interface/topPlaca.png", 320, kTitleY + 2);
        shadowed(v, res(), text("titulo"), 320, kTitleY, 48, kTitleYellow);

        // Pages
        o_.pages = &v.add<engine::Group>();
        o_.page.resize(categories_.size());

        o_.arrowBack = &picture(v, res(), "gamePlay/btBack.png", kArrowX, kArrowY);
        o_.arrowNext = &picture(v, res(), "gamePlay/btBack.png", kPageWidth - kArrowX, kArrowY);
        o_.arrowNext->setRotation(180);
        // The software renderer keeps one opacity per picture within a frame, so
        // the blinking arrows get their own copy of the back button's picture (a
        // contrast no eye can tell), or the back button would blink with them.
        o_.arrowBack->setFilter(engine::Filter::contrast(1.01f));
        o_.arrowNext->setFilter(engine::Filter::contrast(1.01f));
        onRelease(*o_.arrowBack, [this] { arrow(-1); });
        onRelease(*o_.arrowNext, [this] { arrow(+1); });
        if (!app_.reducedMotion()) {
            game_.app().tweens().blink(std::make_unique<FlooredBlink>(*o_.arrowBack, kBlinkFloor),
                                       kBlinkMs);
            game_.app().tweens().blink(std::make_unique<FlooredBlink>(*o_.arrowNext, kBlinkFloor),
                                       kBlinkMs);
        }
        if (const int n = static_cast<int>(categories_.size()); n > kNumberedPages) {
            auto& strip = v.add<engine::RoundedRect>(static_cast<float>(n) * kMarksSpacing + 8,
                                                     kMarksStripH, kMarksStripH / 2);
            strip.setFillColor({0, 0, 0, 0.3f});
            strip.setPosition(320, kMarksY);
            o_.pageNumber =
                shadowed(v, res(), "", 320, kPageNumberY, kPageNumberSize, engine::Color::white());
        }
        showArrows();

        // Foot
        auto& stats = picture(v, res(), "interface/botaoestatistica.png", kStatsX, kButtonsY);
        onRelease(stats, [this] { statsButton(); });
        auto& shop = picture(v, res(), "interface/comprar_ico.png", kShopX, kButtonsY);
        onRelease(shop, [this] { shopButton(); });
        o_.stats = &stats;
        o_.shop = &shop;

        auto& levelBox = v.add<engine::Image>(res(), asset::hi("interface/numberBox.png"),
                                              kLevelBoxW, kLevelBoxH);
        levelBox.setPosition(kLevelBoxX, kFootY);
        engine::TextStyle levelStyle{kGameFont, 38, engine::TextAlign::Center};
        auto& level = v.add<engine::Text>(
            res(), text("level") + std::to_string(game_.data().current().level.id), levelStyle);
        level.setColor(kLevelBrown);
        level.setPosition(kLevelBoxX, kFootY - 2);
        auto& star = picture(v, res(), "itens/estrelaAcesa.png", kStarX, kFootY);
        onRelease(star, [this] { statsButton(); });
    }

    // Per-category values, tolerant of lists shorter than the index.
    const LanguageRecord& record() { return game_.data().current(); }
    bool locked(int i) {
        const auto& b = record().block;
        return static_cast<std::size_t>(i) <= b.size() && b[static_cast<std::size_t>(i - 1)];
    }
    int trophies(int i) {
        const int* t = game_.categories().trophies(i);
        return t ? *t : 0;
    }
    std::vector<int>* checks(int i) { return game_.categories().marks(i); }
    int found(int i) {
        int n = 0;
        if (auto* c = checks(i))
            for (int mark : *c) n += mark != 0;
        return n;
    }
    int total(int i) {
        auto* c = checks(i);
        return c ? static_cast<int>(c->size()) : 0;
    }
    const std::string& file(int i) { return categories_[static_cast<std::size_t>(i - 1)].file; }

    // Only the pages on screen or one page away exist: a language of thousands of
    // categories builds, draws and holds the textures of three or four pages,
    // whatever its size.
    void keepPagesNearView() {
        // Page k (from 0) starts at x + k * 640; it is near while that lies within
        // two page widths either side of the screen's left edge.
        const double x = o_.pages->x(), w = kPageWidth;
        const int n = static_cast<int>(o_.page.size());
        // The +1 and -1 leave out pages exactly two widths away. At x = -1280, with page 2 filling
        // the view, first is 0 + 1 = 1 and last is 4 - 1 = 3. Halfway to the next page, at x =
        // -1600, the range is 1 to 4. The clamps cut it at both ends of the list.
        const int first = std::max(0, static_cast<int>(std::floor((-2 * w - x) / w)) + 1);
        const int last = std::min(n - 1, static_cast<int>(std::ceil((2 * w - x) / w)) - 1);
        // The predicate also tears the page down. The group must be removed before the entry is
        // reset, because the entry holds the pointer to it; the empty entry then tells the rest of
        // the code that the page is gone.
        std::erase_if(builtPages_, [&](int k) {
            if (k >= first && k <= last) return false;
            Page& p = o_.page[static_cast<std::size_t>(k)];
            p.group->removeSelf();
            p = Page{};
            return true;
        });
        // Pages that already exist are kept, so a call without movement builds nothing. k counts
        // from 0, buildPage() from 1.
        for (int k = first; k <= last; ++k) {
            if (o_.page[static_cast<std::size_t>(k)].group) continue;
            buildPage(k + 1);
            builtPages_.push_back(k);
        }
    }

    void buildPage(int i) {
        Page p;
        p.group = &o_.pages->add<engine::Group>();
        p.group->setX(static_cast<float>(i - 1) * kPageWidth);
        auto& g = *p.group;
        const bool mine = game_.categories().isMyWords(i);
        const float gaugeY = mine ? kMyWordsGaugeY : kGaugeY;
        const float rowY = mine ? kMyWordsRowY : kRowY;

        p.shade = &g.add<engine::RoundedRect>(kShadeW, kShadeH, kShadeRadius);
        p.shade->setFillColor(kShade);
        p.shade->setPosition(320, kSignY);
        p.sign = &picture(g, res(), "gameCategoria/placa.png", 320, kSignY);
        onRelease(*p.sign, [this, i] { sign(i); });
        p.name =
            shadowed(g, res(), Captilization(categories_[static_cast<std::size_t>(i - 1)].name),
                     320, kNameY, kNameSize, kNameYellow);
        fitText(*p.name.text, *p.sign, {kSignRim, kSignRim}, p.name.copy);

        p.gauge = std::make_unique<Gauge>(g, res());
        p.gauge->create(320 - kGaugeW / 2, gaugeY, kGaugeW, kGaugeH);
        p.gauge->backGroundColor(76, 31, 0);
        p.gauge->colorBorder(102, 51, 0);
        p.gauge->foreGroundColor(171, 117, 48);
        p.gauge->textColor(255, 255, 200);
        const int all = total(i);
        p.gauge->consume(all > 0 ? found(i) * kGaugeW / all : 0);

        p.trophy = &g.add<engine::Group>();
        p.trophy->setY(rowY);
        auto& cup = p.trophy->add<engine::Image>(res(), asset::hi("gameCategoria/trofeu_ouro.png"));
        cup.setScale(kTrophyScale, kTrophyScale);
        cup.setX(-30);
        p.trophyText = shadowed(*p.trophy, res(), "x " + std::to_string(trophies(i)), 0, 4, 44,
                                engine::Color::white());
        for (engine::Text* t : {p.trophyText.text, p.trophyText.copy}) {
            t->setAnchor(0, 0.5f);
            t->translate(12, 0);
        }

        p.play = &picture(g, res(), "interface/play.png", 320, rowY);
        p.play->setScale(kPlayScale, kPlayScale);

        p.reset = &g.add<engine::Group>();
        p.reset->setY(rowY);
        auto& again = p.reset->add<engine::Image>(res(), asset::hi("gameCategoria/Sim.png"));
        const ShadowedText caption =
            shadowed(*p.reset, res(), text("botao"), 0, -6, 34, engine::Color::white());
        fitText(*caption.text, again, {kButtonRim, kButtonRim}, caption.copy);

        p.complete = shadowed(g, res(), text("completo"), 320, kCompleteY, 64, kTitleYellow);
        p.complete.text->setRotation(-6);
        p.complete.copy->setRotation(-6);

        p.padlock = &picture(g, res(), "gameCategoria/cadeado.png", 320, kPadlockY);
        p.padlock->setTouchHandler([this, i](const engine::TouchEvent& e) {
            padlock(i, e.phase);
            return false;
        });

        if (mine) addMyWordsControls(p);

        page(i) = std::move(p);
        refreshPage(i);
    }

    // An empty list says how to fill it; a small button under the play row opens
    // the editor.
    void addMyWordsControls(Page& p) {
        auto& g = *p.group;
        p.empty = shadowed(g, res(), game_.data().text(sceneId::gameMyWords, "vazio"), 320,
                           kMyWordsGaugeY + 30, 40, engine::Color::white());
        for (engine::Text* t : {p.empty.text, p.empty.copy}) t->setWrapWidth(360);
        auto& edit = picture(g, res(), "itens/roundedButton.png", 320, kEditY);
        edit.setScale(kEditScaleX, kEditScaleY);
        auto& caption =
            g.add<engine::Text>(res(), game_.data().text(sceneId::gameMyWords, "editar"),
                                engine::TextStyle{kGameFont, 28});
        caption.setColor(engine::Color::black());
        caption.setPosition(320, kEditY - 3);
        fitText(caption, edit, {14, 4});
        // Taken here, so the sign below does not start a match; the pager still
        // sees it.
        p.edit = &edit;
        edit.setTouchHandler([this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) openEditor();
            return true;
        });
    }

    // Reached from the edit button and from sign(). The guard is tested here again, so sign() must
    // not reset frameCounter_ before calling, or this second test would refuse the tap.
    void openEditor() {
        if (!tapAllowed()) return;
        frameCounter_ = 0;
        game_.audioManager().PlaySound("button");
        game_.SaveGameData();
        click("BTMyWords");
        leave(sceneId::gameMyWords);
    }

    Page& page(int i) { return o_.page[static_cast<std::size_t>(i - 1)]; }

    // Shows what the category's state calls for.
    void refreshPage(int i) {
        Page& p = page(i);
        const bool closed = locked(i);
        const bool empty = total(i) == 0;  // only My words can be
        const bool done = !empty && found(i) == total(i);
        const float alpha = closed ? kLockedAlpha : 1.0f;
        p.shade->setVisible(closed);
        p.sign->setAlpha(alpha);
        p.name.setAlpha(alpha);
        p.padlock->setVisible(closed);
        p.trophy->setVisible(!closed && trophies(i) >= 1);
        p.trophyText.setText("x " + std::to_string(trophies(i)));
        p.play->setVisible(!closed && !empty && trophies(i) < 1);
        if (p.empty.text) p.empty.setVisible(empty);
        p.reset->setVisible(done);
        p.complete.setVisible(done);
        if (closed || done || empty)
            p.gauge->hide();
        else
            p.gauge->show();
        layoutRow(p);
    }

    // The trophy, play and reset pictures that are shown stand in one centred
    // row.
    static void layoutRow(Page& p) {
        struct Item {
            engine::DisplayObject* o;
            float width;
            float centre;  // of its drawing, from the object's x
        };
        // With the trophy and the reset button shown, the row is 130 + 24 + 180 = 334 wide and
        // starts at 320 - 167 = 153. The trophy group goes to 153 + 65 - 20 = 198, since its
        // drawing is centred 20 right of its x, and the button to 307 + 90 = 397.
        const Item items[] = {{p.trophy, 130, 20}, {p.play, 90, 0}, {p.reset, 180, 0}};
        float width = 0;
        int shown = 0;
        // shown is still 0 at the first visible picture, so the gap is added only between
        // pictures, not in front of them.
        for (const auto& it : items)
            if (it.o->visible()) width += it.width + (shown++ ? kRowGap : 0);
        float left = 320 - width / 2;
        for (const auto& it : items) {
            if (!it.o->visible()) continue;
            it.o->setX(left + it.width / 2 - it.centre);
            left += it.width + kRowGap;
        }
    }

    // --- Focus

    // What the focus order is made from: it is filled again when any of it changes.
    struct FocusState {
        int page = 0;
        const engine::Group* group = nullptr;
        bool closed = false, play = false, reset = false, empty = false;
        int life = 0, keys = 0;
        bool operator==(const FocusState&) const = default;
    };

    FocusState focusState() {
        FocusState s;
        s.page = pager_->GetPagerX();
        s.life = game_.data().life;
        s.keys = game_.data().cadeado;
        if (s.page < 1 || s.page > static_cast<int>(o_.page.size())) return s;
        const Page& p = page(s.page);
        s.group = p.group;
        if (!p.group) return s;
        s.closed = p.padlock->visible();
        s.play = p.play->visible();
        s.reset = p.reset->visible();
        s.empty = p.empty.text && p.empty.text->visible();
        return s;
    }

    void followFocus() {
        const FocusState now = focusState();
        if (focusBuilt_ && now == focused_) return;
        // Paged by the arrows there is no ring to follow: the reader hears the new page.
        if (focusBuilt_ && paging_ && now.page != focused_.page && now.group)
            announce(Captilization(categories_[static_cast<std::size_t>(now.page - 1)].name));
        focusBuilt_ = true;
        focused_ = now;
        // Where the ring was last frame: the page's action (a padlock just opened gives way
        // to its play button) stays the focus, and so does any other button.
        // A button of a page taken down is only compared, never touched.
        const engine::DisplayObject* was = app_.focus().target();
        const bool onMain = was && was == main_;
        focusOrder().clear();
        fillFocus(focusOrder());
        const engine::DisplayObject* kept[] = {o_.back,      o_.livesIcon, o_.keyIcon, o_.arrowBack,
                                               o_.arrowNext, o_.stats,     o_.shop,    pageEdit_};
        if (!onMain && std::find(std::begin(kept), std::end(kept), was) != std::end(kept))
            focusOrder().focus(*was);
    }

    // The page's own action first (what a tap on its sign does), then the screen in reading
    // order. Left and Right stay the pager's.
    void fillFocus(engine::FocusOrder& f) {
        const auto& d = game_.data();
        const FocusState& s = focused_;
        // While the arrows page, the ring keeps out of the way, as before there was one.
        auto live = [this] { return !paging_; };
        auto add = [&](engine::DisplayObject& o, std::string label,
                       std::function<void()> press = {}) {
            f.add(o, std::move(label), std::move(press)).enabled = live;
        };
        auto addMain = [&](engine::DisplayObject& o, std::string label,
                           std::function<void()> press = {}) {
            main_ = &o;
            add(o, std::move(label), std::move(press));
        };
        main_ = pageEdit_ = nullptr;
        if (s.group) {
            Page& p = page(s.page);
            const std::string name =
                Captilization(categories_[static_cast<std::size_t>(s.page - 1)].name);
            auto tapSign = [this] { sign(0); };
            if (s.closed)
                addMain(*p.padlock, spoken(d, "abrir", name));
            else if (s.empty)
                addMain(*p.edit, name + ", " + d.text(sceneId::gameMyWords, "editar"));
            else if (s.play)
                addMain(*p.play, spoken(d, "jogar", name), tapSign);
            else if (s.reset)
                addMain(*p.reset, name + ", " + text("botao"), tapSign);
            else
                addMain(*p.sign, spoken(d, "jogar", name), tapSign);
            if (p.edit && !s.empty) add(*p.edit, d.text(sceneId::gameMyWords, "editar"));
            pageEdit_ = p.edit && !s.empty ? p.edit : nullptr;
        }
        add(*o_.back, spoken(d, "voltar"));
        add(*o_.livesIcon, spoken(d, "vidas", "", s.life));
        add(*o_.keyIcon, spoken(d, "chaves", "", s.keys));
        add(*o_.arrowBack, spoken(d, "categoriaAnterior"));
        add(*o_.arrowNext, spoken(d, "categoriaSeguinte"));
        add(*o_.stats, spoken(d, "estatisticas"));
        add(*o_.shop, spoken(d, "loja"));
    }

    // --- Per frame

    void stepClouds() {
        o_.clouds->Update();
        // Kept current every frame, because sign() and the reset answer act on this number.
        game_.data().idCategory = pager_->GetPagerX();
    }

    void stepPages() {
        // During a glide the pager's position is not read, selectX is not updated and
        // frameCounter_ stands still. As arrow() set the counter to 0, guarded taps are refused
        // until the glide has ended and the guard frames have passed.
        if (arrowSliding_) {
            const int step = easy(arrowTarget_, o_.pages->x(), kArrowDivisor);
            o_.pages->translate(static_cast<float>(step), 0);
            if (step == 0) {
                // A glide to a later page rests short of it by under a divisor; the
                // pager takes it from where the pages are.
                arrowSliding_ = false;
                pager_->Moviments(o_.pages->x());
            }
        } else {
            const double x = pager_->SliderX();
            game_.data().selectX = x;
            o_.pages->setX(static_cast<float>(x));
            ++frameCounter_;
        }
        // Both calls follow the move, so the pages are chosen from the position this frame ends
        // with.
        keepPagesNearView();
        showArrows();
    }

    void showArrows() {
        const int p = pager_ ? pager_->GetPagerX() : 1;
        const int n = static_cast<int>(categories_.size());
        o_.arrowBack->setVisible(p > 1);
        o_.arrowNext->setVisible(p < n);
        if (o_.pageNumber.text) {
            const std::string number = std::to_string(p) + " / " + std::to_string(n);
            if (o_.pageNumber.text->text() != number) o_.pageNumber.setText(number);
        }
    }

    // Asks for the life state every frame and updates the display from the answer, but writes to
    // the game data, saves and plans notifications only when a change is reported. The early
    // return is what keeps the save out of ordinary frames.
    void stepLives() {
        auto& d = game_.data();
        const auto life = game_.checkNewLife();
        if (life.noLife) {
            o_.lifeText->setVisible(false);
            o_.countdownBox->setVisible(true);
            o_.countdown->setText(countdownText(life.remaining));
        } else {
            o_.countdownBox->setVisible(false);
            o_.lifeText->setVisible(true);
            o_.lifeText->setText(livesText(life.life));
        }
        if (!life.changed) return;
        d.timerRecover = life.timerRecover;
        d.life = life.life;
        game_.SaveGameData();
        std::printf(
            "\n===================[ %s init notification "
            "]=======================\n",
            kScene);
        game_.MakeNotification(kScene);
        // The check runs a second time on the values just stored. A further change is stored and
        // saved in this same frame, without planning the notifications again.
        const auto again = game_.checkNewLife();
        if (again.changed) {
            d.timerRecover = again.timerRecover;
            d.life = again.life;
            game_.SaveGameData();
        }
    }

    void feedPager(const engine::TouchEvent& e) {
        switch (e.phase) {
            case engine::TouchPhase::Began:
                pager_->BeganX(e);
                break;
            case engine::TouchPhase::Moved:
                pager_->MovedX(e);
                break;
            case engine::TouchPhase::Ended:
                pager_->EndedX(e);
                break;
            case engine::TouchPhase::Cancelled:
                break;  // the system took the touch
        }
    }

    // --- Controls

    bool tapAllowed() const {
        // The pager's Moved() keeps the end of a swipe from also counting as a tap. The counter
        // must exceed 20, so after an accepted tap, and after the screen opens, the next one is
        // taken from the 21st counted frame on.
        return !leaving_ && !pager_->Moved() && frameCounter_ > kTapGuardFrames;
    }

    // The button on the menu bar waits for the guard and plays a sound; the back key in onKey()
    // leaves with neither.
    void backButton() {
        if (!tapAllowed()) return;
        frameCounter_ = 0;
        game_.audioManager().PlaySound("button");
        game_.SaveGameData();
        click("BTTitle");
        leave(sceneId::gameTitle);
    }

    void shopButton() {
        if (!tapAllowed()) return;
        frameCounter_ = 0;
        game_.audioManager().PlaySound("button");
        game_.SaveGameData();
        click("BTShopping");
        leave(sceneId::gameShop);
    }

    void statsButton() {
        // Only leaving_ is tested, so unlike the back and shop buttons this one also answers
        // during the guard frames and while the pages move.
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        game_.SaveGameData();
        click("BTStatistic");
        leave(sceneId::gameStatus);
    }

    void arrow(int direction) {
        engine::DisplayObject* a = direction < 0 ? o_.arrowBack : o_.arrowNext;
        // The visibility test also serves the keyboard, which calls this without touching a
        // picture: on the first page "left" does nothing, on the last page "right" does nothing.
        if (!a->visible() || !tapAllowed()) return;
        frameCounter_ = 0;
        const int p = pager_->GetPagerX();
        // Page p rests at x = -(p - 1) * 640. From page 3, at -1280, the left arrow aims at -(3 -
        // 2) * 640 = -640 and the right one at -3 * 640 = -1920.
        arrowTarget_ = direction < 0 ? -(p - 2) * kPageWidth : -p * kPageWidth;
        arrowSliding_ = true;
    }

    // A key turns a page like its arrow, but a press made while the pages slide is not
    // lost: it moves the slide's goal one page further, so every press counts. The ends
    // stay where the arrows stop.
    void keyTurn(int direction) {
        if (leaving_ || pager_->moveX || pager_->Moved()) return;
        const int n = static_cast<int>(categories_.size());
        const int from = arrowSliding_
                             ? static_cast<int>(Sliders::nearest(-arrowTarget_ / kPageWidth)) + 1
                             : pager_->GetPagerX();
        const int to = std::clamp(from + direction, 1, std::max(1, n));
        if (to == from) return;
        frameCounter_ = 0;
        arrowTarget_ = -(to - 1) * static_cast<double>(kPageWidth);
        arrowSliding_ = true;
    }

    void padlock(int i, engine::TouchPhase phase) {
        if (phase == engine::TouchPhase::Moved || phase == engine::TouchPhase::Cancelled) return;
        game_.SaveGameData();
        auto& d = game_.data();
        if (!tapAllowed()) return;
        switch (decidePadlockTap(locked(i), d.cadeado, phase == engine::TouchPhase::Began,
                                 phase == engine::TouchPhase::Ended)) {
            case PadlockTap::Ignore:
                return;
            case PadlockTap::AskForPadlock:
                frameCounter_ = 0;
                click("BTOpenCategory - No Money");
                alert(CategoryAlert::NoPadlock);
                return;
            case PadlockTap::Open:
                break;
        }
        frameCounter_ = 0;
        game_.audioManager().PlaySound("zap");
        click("BTOpenCategory - " + file(i));
        d.cadeado -= 1;
        d.current().block[static_cast<std::size_t>(i - 1)] = false;
        o_.keyText.setText(std::to_string(d.cadeado));
        game_.SaveGameData();
        announce(spoken(d, "desbloqueada",
                        Captilization(categories_[static_cast<std::size_t>(i - 1)].name)));
        Page& p = page(i);
        if (!p.group) return;  // built from the state when it comes near
        p.padlock->setVisible(false);
        p.shade->setVisible(false);
        p.sign->setAlpha(1);
        p.name.setAlpha(1);
        p.play->setVisible(true);
        p.gauge->show();
        layoutRow(p);
    }

    // The argument is ignored. The tap counts for the category the pager reports, so a touch on
    // the sign and the Enter key take the same path.
    void sign(int) {
        if (!tapAllowed()) return;
        auto& d = game_.data();
        const int c = d.idCategory;
        // The number is used as an index by file() further down, so it is checked before anything
        // else.
        if (c < 1 || c > static_cast<int>(categories_.size())) return;
        const SignDecision decision =
            decideSignTap(total(c), found(c), locked(c), d.cadeado, d.life);
        if (decision.tap == SignTap::Edit) {
            openEditor();
            return;
        }
        if (decision.tap == SignTap::Play) {
            game_.audioManager().PlaySound("button");
            frameCounter_ = 0;
            // Emptied before the save, so that the stored data carries no earlier selection into
            // the match.
            d.selected.clear();
            game_.SaveGameData();
            click("BTPlay - " + file(c));
            leave(sceneId::gamePlay);
            return;
        }
        if (decision.alert == CategoryAlert::LockedNoKeys) click("BTOpenCategory - NO KEYS");
        if (decision.alert == CategoryAlert::NoLives) click("BTPlay - NO LIVES");
        // When the decision carries no alert, alert() returns without showing one.
        alert(decision.alert);
    }

    void alert(CategoryAlert which) {
        // Remembered because the answer brings only the button's number, not the alert it belongs
        // to.
        pending_ = which;
        // Only the padlock's own alert speaks the language on its buttons; the
        // sign's alerts keep the game's fixed labels.
        std::vector<std::string> buttons{"OK", "CANCELAR"};
        // Text "1" is the default and serves both cases without a key, NoPadlock and LockedNoKeys;
        // the other alerts replace it.
        std::string message = game_.data().text(kScene, "mensagem", "1");
        switch (which) {
            case CategoryAlert::NoPadlock:
                buttons = {text("bt_Ok"), text("bt_Cancel")};
                break;
            case CategoryAlert::LockedNoKeys:
                break;
            case CategoryAlert::LockedWithKeys:
                message = game_.data().text(kScene, "mensagem", "2");
                buttons = {"OK"};
                break;
            case CategoryAlert::NoLives:
                message = game_.data().text(kScene, "mensagem", "3");
                break;
            case CategoryAlert::Complete:
                message = game_.data().text(kScene, "mensagem", "4");
                break;
            case CategoryAlert::None:
                return;
        }
        showAlert(text("alerta"), message, buttons, [this](int button) { answer(button); });
    }

    void answer(int button) {
        const CategoryAlert which = pending_;
        // Cleared before acting, so that each alert is answered once and a repeated call finds
        // None.
        pending_ = CategoryAlert::None;
        if (leaving_) return;
        switch (answerCategoryAlert(which, button)) {
            case AlertAnswer::GoToShop:
                // There is no save here; destroy() does it on the way out.
                leave(sceneId::gameShop);
                break;
            case AlertAnswer::ResetCategory:
                // The alert does not carry a category, so the reset applies to the one current
                // when the answer arrives.
                resetCategory(game_.data().idCategory);
                break;
            case AlertAnswer::Nothing:
                break;
        }
    }

    void resetCategory(int c) {
        if (c < 1 || c > static_cast<int>(categories_.size())) return;
        click("BTResetCategory - " + file(c));
        if (auto* marks = checks(c))
            for (int& mark : *marks) mark = 0;
        game_.SaveGameData();
        announce(spoken(game_.data(), "reiniciada",
                        Captilization(categories_[static_cast<std::size_t>(c - 1)].name)));
        Page& p = page(c);
        if (!p.group) return;
        p.gauge->fix(0);
        p.gauge->show();
        p.complete.setVisible(false);
        p.reset->setVisible(false);
        p.trophyText.setText("x " + std::to_string(trophies(c)));
        layoutRow(p);
    }

    bool onKey(const engine::KeyEvent& e) {
        if (e.name == "back") {
            if (e.phase == engine::KeyPhase::Up && !leaving_) {
                click("BTTitle");
                leave(sceneId::gameTitle);
            }
            return true;
        }
        // The desktop keyboard: the arrows page, Enter taps the sign on screen; once the
        // focus ring is up, Enter presses what it is around.
        if (e.phase == engine::KeyPhase::Down) {
            if (e.name == "left" || e.name == "right") paging_ = true;
            if (e.name == "up" || e.name == "down" || e.name == "tab" || e.name == "space")
                paging_ = false;
        }
        if (e.name == "enter" && app_.focus().ringShown()) return false;
        if (e.name != "left" && e.name != "right" && e.name != "enter") return false;
        if (e.phase == engine::KeyPhase::Down) {
            if (e.name == "left")
                keyTurn(-1);
            else if (e.name == "right")
                keyTurn(+1);
            else
                sign(game_.data().idCategory);
        }
        return true;
    }

    std::vector<CategoryInfo> categories_;
    Objects o_;
    std::unique_ptr<Sliders> pager_;
    std::vector<int> builtPages_;  // from 0, the pages that exist now
    int frameCounter_ = 0;
    bool arrowSliding_ = false;
    double arrowTarget_ = 0;
    CategoryAlert pending_ = CategoryAlert::None;
    FocusState focused_;
    bool focusBuilt_ = false;
    const engine::DisplayObject* main_ = nullptr;  // the page's action in the order
    const engine::DisplayObject* pageEdit_ = nullptr;
    bool paging_ = false;  // the last key was the pager's: no ring
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameCategory(Game& game) {
    return std::make_unique<GameCategory>(game);
}

}  // namespace hangman
