/*
 * Shows the settings screen: five language plates, sound and music switches, a notification
 * checkbox, a plaque to the character shop and a back button. build lays it out once from the game
 * data and keeps pointers to the changeable pieces in o_. There is no frame listener, so later
 * changes come from taps and from the answer to the notification alert. Each switch changes the
 * game data and its mark, saves, then refills the focus order so that the spoken labels agree with
 * the picture. Choosing a language saves and goes to the title scene, and sets leaving_ so that
 * handlers checking it stop responding.
 */
#include <array>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game.h"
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

constexpr const char* kScene = sceneId::gameSettings;
constexpr double kLanguageFadeMs = 1000;

constexpr float kHeaderY = 50;
// With the header centred at 320 this puts the back button at x = 320 - 270 = 50.
constexpr float kBackDx = -270;  // from the header's centre

constexpr float kPlateXScale = 0.4f, kPlateYScale = 0.6f;
constexpr float kFlagScale = 0.85f;
constexpr float kFlagDy = -30, kCaptionDy = 40;
constexpr float kCaptionSize = 45;
constexpr float kTitleSize = 60;
constexpr float kChosenContrast = 2;

constexpr float kPanelY = 630;
// The sound button lands at 320 - 100 = 220 and the music button at 320 + 100 = 420.
constexpr float kAudioDx = 100;  // each button from the panel's centre
constexpr float kOffRingRadius = 47, kOffRingLine = 5, kOffBarHeight = 10;

constexpr float kPersonY = 860;
constexpr float kPersonContrast = 1.1f;

constexpr float kBoxX = 100, kBoxY = 755;
constexpr float kBoxSize = 28, kTickSize = 16, kBoxBorder = 3;
// Measured from the checkbox position, so the label's corner is at 130, 729 and moves along with
// the box.
constexpr float kLabelDx = 30, kLabelDy = -26;  // top-left corner of the label

const engine::Color kYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kLabelBrown = engine::Color::rgb255(111, 101, 73);

// One language choice. The code is what gets stored and compared; the caption is both drawn and
// spoken; x and y place the plate, and the flag and caption are offset from them.
struct Plate {
    const char* code;
    const char* caption;
    const char* flag;
    float x, y;
};

// The index in this table is also the index in Objects::plates and the argument of chooseLanguage.
// Table order sets the reading order too. A code altered here would stop matching a language that
// a player has already saved.
constexpr std::array<Plate, 5> kPlates{{
    {"BR", "Português", "br.png", 110, 210},
    {"ES", "Español", "es.png", 325, 210},
    {"FR", "Français", "fr.png", 530, 210},
    {"IT", "Italiano", "it.png", 200, 400},
    {"US", "English", "us.png", 450, 400},
}};

class GameSettings : public Screen {
public:
    explicit GameSettings(Game& game) : Screen(game, kScene) {}

    // build must come before fillFocus, which dereferences the pointers build stores in o_. The
    // scene takes no parameters, so the argument stays unnamed.
    void create(const nlohmann::json&) override {
        setScreenName(text("titulo"));
        build();
        fillFocus();
        listenBack([this] { back(); });
    }

    // clouds is the one member o_ owns, and it is released before the view is cleared. The other
    // pointers in o_ are borrowed from the view and must not be used after this.
    void destroy() override {
        o_.clouds.reset();
        game_.ClearSceneMemory(view());
    }

private:
    // A channel's button and the mark crossing it out while the channel is off.
    struct Toggle {
        engine::Image* button = nullptr;
        engine::Group* offMark = nullptr;
    };

    struct Objects {
        std::unique_ptr<Parallax> clouds;
        // Filled by build in kPlates order, so one index finds both the data and the image.
        std::array<engine::Image*, kPlates.size()> plates{};
        Toggle sound;
        Toggle music;
        engine::Rect* tick = nullptr;
        engine::Rect* box = nullptr;
        engine::Image* person = nullptr;
        engine::Image* back = nullptr;
    };

    // A black text over a yellow copy 3 px right and 5 px up.
    void twoTone(const std::string& s, float x, float y, float size) {
        const engine::TextStyle style{kGameFont, size};
        // The yellow copy is added first and the black text second. For the title at 320, 50 the
        // copy sits at 323, 45.
        auto& copy = view().add<engine::Text>(res(), s, style);
        copy.setColor(kYellow);
        copy.setPosition(x + 3, y - 5);
        auto& black = view().add<engine::Text>(res(), s, style);
        black.setColor(engine::Color::black());
        black.setPosition(x, y);
    }

    void build() {
        auto& v = view();
        const auto& d = game_.data();

        titleBackground(v, res());
        // A still cloud band: this screen has no per-frame work.
        o_.clouds = titleClouds(v, res(), 150);

        picture(v, res(), "gamePlay/top.png", 320, kHeaderY);
        twoTone(text("titulo"), 320, kHeaderY, kTitleSize);

        for (std::size_t i = 0; i < kPlates.size(); ++i) {
            const Plate& p = kPlates[i];
            auto& plate = picture(v, res(), "interface/placa_reta.png", p.x, p.y);
            plate.setScale(kPlateXScale, kPlateYScale);
            // The plate whose code equals the stored language starts at contrast 2, the others at
            // 1. If the stored code matches no entry, no plate is marked.
            plate.setFilter(engine::Filter::contrast(p.code == d.language ? kChosenContrast : 1));
            auto& flag =
                v.add<engine::Image>(res(), asset::graphic(std::string("flags/") + p.flag));
            flag.setScale(kFlagScale, kFlagScale);
            flag.setPosition(p.x, p.y + kFlagDy);
            // The captions keep their size; the plate only declares where they belong.
            Shadow(v, res(), p.caption, p.x, p.y + kCaptionDy, kGameFont, kCaptionSize, 5)
                .white.setFitBox(plate);
            // The index is captured by value, because the loop variable is gone by the time a
            // plate is pressed.
            onPress(plate, [this, i] { chooseLanguage(i); });
            o_.plates[i] = &plate;
        }

        auto& panel = picture(v, res(), "interface/topPlaca.png", 320, kPanelY);
        panel.setScale(1.2f, 1.7f);
        o_.sound = toggle("interface/Som.png", 320 - kAudioDx, switchOn(d.sound));
        o_.music = toggle("interface/musica.png", 320 + kAudioDx, switchOn(d.music));
        onRelease(*o_.sound.button, [this] { switchSound(); });
        onRelease(*o_.music.button, [this] { switchMusic(); });

        auto& person = picture(v, res(), "interface/topPlaca.png", 320, kPersonY);
        person.setScale(1.2f, 1.3f);
        person.setFilter(engine::Filter::contrast(kPersonContrast));
        twoTone(text("person"), 320, kPersonY, kCaptionSize);
        onPress(person, [this] { personShop(); });
        o_.person = &person;

        auto& box = v.add<engine::Rect>(kBoxSize, kBoxSize);
        box.setPosition(kBoxX, kBoxY);
        box.setFillColor(engine::Color::rgb255(128, 128, 128));
        box.setStrokeColor(engine::Color::white());
        box.setStrokeWidth(kBoxBorder);
        o_.tick = &v.add<engine::Rect>(kTickSize, kTickSize);
        o_.tick->setPosition(kBoxX, kBoxY);
        o_.tick->setFillColor(engine::Color::black());
        // The box stands for cancelling notifications, so the tick is the inverse of the flag:
        // notifications active means no tick.
        o_.tick->setVisible(!d.notificationIsActive);
        // The handler belongs to the larger box; the tick is only shown or hidden and has no
        // handler of its own.
        onRelease(box, [this] { switchNotifications(); });
        o_.box = &box;
        auto& label = v.add<engine::Text>(
            res(), text("txtCancelNotification"),
            engine::TextStyle{kGameFont, kCaptionSize, engine::TextAlign::Left});
        label.setAnchor(0, 0);
        label.setPosition(kBoxX + kLabelDx, kBoxY + kLabelDy);
        label.setColor(kLabelBrown);

        auto& back = picture(v, res(), "gamePlay/btBack.png", 320 + kBackDx, kHeaderY);
        // this-> is required here, because the local image named back hides the method.
        onPress(back, [this] { this->back(); });
        o_.back = &back;
    }

    // Reading order; the switches say their state, so the order is filled again on a change.
    void fillFocus() {
        refillFocus(focusOrder(), [this](engine::FocusOrder& f) {
            const auto& d = game_.data();
            f.add(*o_.back, spoken(d, "voltar"));
            for (std::size_t i = 0; i < kPlates.size(); ++i) {
                std::string label = kPlates[i].caption;
                // The word for the selected state is borrowed from the character shop's texts, not
                // from this scene's own.
                if (kPlates[i].code == d.language)
                    label += ", " + d.text(sceneId::gameShopPerson, "selecionado");
                f.add(*o_.plates[i], label);
            }
            auto channel = [&](const char* name, const nlohmann::json& on) {
                return spoken(d, switchOn(on) ? "ligado" : "desligado", spoken(d, name));
            };
            f.add(*o_.sound.button, channel("som", d.sound));
            f.add(*o_.music.button, channel("musica", d.music));
            // Inverted in the same way as the tick: active notifications are read out as an
            // unticked box.
            f.add(*o_.box, spoken(d, d.notificationIsActive ? "desmarcado" : "marcado",
                                  text("txtCancelNotification")));
            f.add(*o_.person, text("person"));
        });
    }

    // Builds one audio button and its mark. The ring and the bar are children of a group placed at
    // the button's position, so switching the channel needs just one setVisible on the group.
    Toggle toggle(const std::string& path, float x, bool on) {
        auto& v = view();
        Toggle t;
        t.button = &picture(v, res(), path, x, kPanelY);
        t.offMark = &v.add<engine::Group>();
        t.offMark->setPosition(x, kPanelY);
        auto& ring = t.offMark->add<engine::Circle>(kOffRingRadius);
        ring.setFillColor({0, 0, 0, 0});
        ring.setStrokeColor(engine::Color::white());
        ring.setStrokeWidth(kOffRingLine);
        // The bar takes its length from the button's image, so it follows the artwork if that
        // changes size.
        auto& bar = t.offMark->add<engine::Rect>(t.button->width(), kOffBarHeight);
        bar.setFillColor(engine::Color::white());
        bar.setRotation(-45);
        t.offMark->setVisible(!on);
        return t;
    }

    // The flag is set before any work, so a second press during the one-second fade can neither
    // change the language again nor request another scene change.
    void chooseLanguage(std::size_t i) {
        if (leaving_) return;
        leaving_ = true;
        auto& d = game_.data();
        const Plate& p = kPlates[i];
        // Both language fields receive the same code and are saved before the scene change is
        // requested.
        d.language = p.code;
        d.languageSelected = p.code;
        game_.SaveGameData();
        // All plates are reset first, so the previous choice need not be known and exactly one
        // ends up highlighted.
        for (auto* plate : o_.plates) plate->setFilter(engine::Filter::contrast(1));
        o_.plates[i]->setFilter(engine::Filter::contrast(kChosenContrast));
        game_.ShowParticle(p.x, p.y);
        click(std::string("BTChangeLanguage - ") + p.code);
        game_.gotoScene(sceneId::gameTitle, "fade", kLanguageFadeMs);
    }

    void switchSound() {
        auto& d = game_.data();
        // The old state is read once, before d.sound is overwritten. Everything below depends on
        // it: with sound on, the event is BTSound-OFF, false is stored, the mark appears and the
        // channel is disabled.
        const bool wasOn = switchOn(d.sound);
        click(wasOn ? "BTSound-OFF" : "BTSound-ON");
        game_.ShowParticle(o_.sound.button->x(), o_.sound.button->y());
        d.sound = !wasOn;
        o_.sound.offMark->setVisible(wasOn);
        if (wasOn)
            game_.audioManager().DisableSound();
        else
            game_.audioManager().EnableSound();
        game_.SaveGameData();
        // The focus labels contain the state as text, so they are stale until the order is filled
        // again.
        fillFocus();
    }

    void switchMusic() {
        auto& d = game_.data();
        // Same sequence as switchSound, applied to the music field, mark and channel; the two
        // channels do not affect each other.
        const bool wasOn = switchOn(d.music);
        click(wasOn ? "BTMusic-OFF" : "BTMusic-ON");
        game_.ShowParticle(o_.music.button->x(), o_.music.button->y());
        d.music = !wasOn;
        o_.music.offMark->setVisible(wasOn);
        if (wasOn)
            game_.audioManager().DisableMusic();
        else
            game_.audioManager().EnableMusic();
        game_.SaveGameData();
        fillFocus();
    }

    void switchNotifications() {
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        auto& d = game_.data();
        // Turning notifications back on takes effect at once, while turning them off has to be
        // confirmed in the alert below.
        if (!d.notificationIsActive) {
            d.notificationIsActive = true;
            o_.tick->setVisible(false);
            game_.SaveGameData();
            fillFocus();
            return;
        }
        showAlert("", text("txtCancelAlert"), {"OK", text("txtBtCancel")}, [this](int button) {
            // Any answer other than button 1 leaves the flag, the tick and the saved data as they
            // were.
            if (button != 1) return;
            game_.data().notificationIsActive = false;
            o_.tick->setVisible(true);
            game_.SaveGameData();
            fillFocus();
        });
    }

    void personShop() {
        if (leaving_) return;
        click("BTPersonShop-CONFIG");
        game_.audioManager().PlaySound("button");
        // Passing this scene's id makes the character shop's back button return here.
        leave(sceneId::gameShopPerson, ShopPersonParams{kScene}.toJson());
    }

    void back() {
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        leave(sceneId::gameTitle);
    }

    Objects o_;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameSettings(Game& game) {
    return std::make_unique<GameSettings>(game);
}

}  // namespace hangman
