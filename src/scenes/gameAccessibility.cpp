#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "state/accessibilityOptions.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

// The player's own ways to see and hear the game: one switch a row, each with what it does.
namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameAccessibility;

constexpr float kBoardY = 530, kBoardW = 600;  // centred in the room under the bar
constexpr float kBoardRim = 80;                // the frame and a margin, above and below
constexpr float kRowPitch = 140, kRowW = 540, kRowH = 124;
constexpr float kTextX = 70, kTextW = 380;  // the label and its line, left of the switch
constexpr float kLabelDy = -30, kLabelSize = 40, kLabelH = 46;
constexpr float kInfoDy = 0, kInfoSize = 26, kInfoH = 56;
constexpr float kSwitchX = 520, kSwitchW = 104, kSwitchH = 54, kKnobRadius = 21;
constexpr float kKnobTravel = (kSwitchW - kSwitchH) / 2;
constexpr float kShrinkStep = 0.95f, kShrinkFloor = 0.6f;

const engine::Color kTitleYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kCream = engine::Color::rgb255(255, 255, 200);
const engine::Color kOnGreen = engine::Color::rgb255(84, 168, 52);
const engine::Color kOffWood = engine::Color::rgb255(70, 38, 14);
const engine::Color kRowShade = engine::Color::rgb255(46, 22, 6, 150);

struct Option {
    bool AccessibilityOptions::*field;
    const char* label;
    const char* info;
    const char* analytics;
};

constexpr Option kOptions[] = {
    {&AccessibilityOptions::reducedMotion, "movimento", "movimentoInfo", "BTReducedMotion"},
    {&AccessibilityOptions::highContrast, "contraste", "contrasteInfo", "BTHighContrast"},
    {&AccessibilityOptions::keyMarks, "marcas", "marcasInfo", "BTKeyMarks"},
    {&AccessibilityOptions::speak, "fala", "falaInfo", "BTSpeak"},
};
constexpr std::size_t kSpeak = 3;

class GameAccessibility : public Screen {
public:
    explicit GameAccessibility(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json&) override {
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        game_.GA().SendScreen(kScene);
        setScreenName(text("titulo"));
        // Speak is offered once speech-dispatcher answers; the panel asks it now.
        app_.speech().probe();
        speakShown_ = app_.speech().available();
        build();
        listenFrames([this](const engine::FrameEvent&) { step(); });
        listenBack([this] { back(); });
    }

    void destroy() override {
        clouds_.reset();
        game_.ClearSceneMemory(view());
    }

private:
    struct Row {
        std::size_t option = 0;
        engine::Group* group = nullptr;
        engine::RoundedRect* hit = nullptr;
        engine::RoundedRect* track = nullptr;
        engine::Circle* knob = nullptr;
    };

    void build() {
        auto& v = view();
        clouds_ = titleBackdrop(v, res(), 200);
        back_ = &menuBar(v, res(), text("titulo"));
        onRelease(*back_, [this] { back(); });
        board_ = &v.add<engine::Image>(res(), asset::hi("shop/placa_shopping.png"), kBoardW,
                                       4 * kRowPitch + kBoardRim);
        board_->setPosition(320, kBoardY);
        rowsLayer_ = &v.add<engine::Group>();
        buildRows();
    }

    // The rows stand in the board's middle, three or four of them as Speak is offered or not.
    void buildRows() {
        rowsLayer_->clear();
        rows_.clear();
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < std::size(kOptions); ++i) {
            if (i != kSpeak || speakShown_) shown.push_back(i);
        }
        const auto n = static_cast<float>(shown.size());
        board_->setSize(kBoardW, n * kRowPitch + kBoardRim);
        const float first = kBoardY - kRowPitch * (n - 1) / 2;
        for (std::size_t k = 0; k < shown.size(); ++k)
            rows_.push_back(row(shown[k], first + kRowPitch * static_cast<float>(k)));
        for (Row& r : rows_) showState(r);
        buildFocus();
    }

    Row row(std::size_t option, float y) {
        const Option& o = kOptions[option];
        Row r;
        r.option = option;
        r.group = &rowsLayer_->add<engine::Group>();
        r.group->setPosition(0, y);
        // The wood's recess, a shade deeper: the gold labels read at 4.5:1 on it.
        r.hit = &woodInset(*r.group, kRowW, kRowH);
        r.hit->setFillColor(kRowShade);
        r.hit->setX(320);

        // Unseen boxes that the texts are fitted into.
        auto fitBox = [&r](float height, float anchorY, float y) -> engine::Rect& {
            auto& box = r.group->add<engine::Rect>(kTextW, height);
            box.setAnchor(0, anchorY);
            box.setPosition(kTextX, y);
            box.setVisible(false);
            return box;
        };
        auto& labelBox = fitBox(kLabelH, 0.5f, kLabelDy);
        auto& label = r.group->add<engine::Text>(
            res(), text(o.label),
            engine::TextStyle{kGameFont, kLabelSize, engine::TextAlign::Left});
        label.setAnchor(0, 0.5f);
        label.setColor(kTitleYellow);
        label.setPosition(kTextX, kLabelDy);
        fitText(label, labelBox);

        auto& infoBox = fitBox(kInfoH, 0, kInfoDy);
        auto& info = r.group->add<engine::Text>(
            res(), text(o.info),
            engine::TextStyle{kGameFont, kInfoSize, engine::TextAlign::Left, kTextW});
        info.setAnchor(0, 0);
        info.setColor(kCream);
        info.setPosition(kTextX, kInfoDy);
        info.setFitBox(infoBox);
        // Two lines at most: a longer sentence gets smaller, never out of its row.
        for (float f = kShrinkStep; f >= kShrinkFloor && info.height() > kInfoH; f *= kShrinkStep)
            info.setFontSize(kInfoSize * f);

        r.track = &r.group->add<engine::RoundedRect>(kSwitchW, kSwitchH, kSwitchH / 2);
        r.track->setPosition(kSwitchX, 0);
        r.track->setStrokeColor(kCream);
        r.track->setStrokeWidth(3);
        r.knob = &r.group->add<engine::Circle>(kKnobRadius);
        r.knob->setFillColor(kCream);
        r.knob->setY(0);

        onRelease(*r.hit, [this, option] { flip(option); });
        return r;
    }

    // On: green with the knob to the right; off: dark with it to the left, so the place
    // tells the state without the colour.
    void showState(Row& r) {
        const bool on = game_.accessibility().*kOptions[r.option].field;
        r.track->setFillColor(on ? kOnGreen : kOffWood);
        r.knob->setX(kSwitchX + (on ? kKnobTravel : -kKnobTravel));
    }

    std::string stateLabel(const Row& r) const {
        const bool on = game_.accessibility().*kOptions[r.option].field;
        return text(kOptions[r.option].label) + ", " + text(on ? "ligado" : "desligado");
    }

    // The switches, then back; a label says the switch's state as well, and a flipped
    // switch keeps the focus.
    void buildFocus(const engine::DisplayObject* keep = nullptr) {
        auto& order = focusOrder();
        order.clear();
        for (Row& r : rows_) order.add(*r.hit, stateLabel(r)).radius = 12;
        order.add(*back_, text("voltar"));
        if (keep) order.focus(*keep);
    }

    void flip(std::size_t option) {
        if (leaving_) return;
        AccessibilityOptions o = game_.accessibility();
        const bool on = !(o.*kOptions[option].field);
        o.*kOptions[option].field = on;
        click(std::string(kOptions[option].analytics) + (on ? "-ON" : "-OFF"));
        game_.audioManager().PlaySound("button");
        game_.setAccessibility(o);
        for (Row& r : rows_) {
            if (r.option != option) continue;
            showState(r);
            buildFocus(r.hit);
        }
    }

    void step() {
        clouds_->Update();
        if (app_.speech().available() == speakShown_) return;
        // speech-dispatcher answered (or went away) since the panel opened.
        speakShown_ = !speakShown_;
        const engine::FocusItem* focused = focusOrder().focused();
        const engine::DisplayObject* keep = focused ? focused->object : nullptr;
        buildRows();
        if (keep && keep == back_) focusOrder().focus(*back_);
    }

    void back() {
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        leave(sceneId::gameTitle);
    }

    std::unique_ptr<Parallax> clouds_;
    engine::Image* back_ = nullptr;
    engine::Image* board_ = nullptr;
    engine::Group* rowsLayer_ = nullptr;
    std::vector<Row> rows_;
    bool speakShown_ = false;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameAccessibility(Game& game) {
    return std::make_unique<GameAccessibility>(game);
}

}  // namespace hangman
