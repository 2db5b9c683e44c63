#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/platform/files.h"
#include "engine/platform/webview.h"
#include "engine/platform/webview_view.h"
#include "game.h"
#include "gameConfigKeys.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/audioManager.h"
#include "state/content.h"
#include "ui/assetPaths.h"
#include "ui/screenKit.h"
#include "ui/spinner.h"

namespace hangman {

namespace {

constexpr float kCenterX = 320;
constexpr float kStripY = 90, kStripW = 640, kStripH = 60;
constexpr float kStripAlpha = 0.5f;
constexpr float kPageY = 500;
constexpr float kFrameXScale = 1.35f;  // the frame is drawn wider than its picture
// The black box covers the frame's dark inset exactly (its rim included), so no second
// dark edge shows; the page sits inside it.
constexpr float kBoxY = 495, kBoxW = 518, kBoxH = 614;
constexpr float kViewW = 506, kViewH = 600;
constexpr float kTitleSize = 36;
constexpr float kTitleClear = 80;  // the heading keeps clear of the back button
constexpr float kCopyOffset = 3;   // the white copy sits up and left of the black text
constexpr float kBackX = 40, kBackScale = 0.7f;
constexpr float kConfirmY = 900, kConfirmXScale = 0.6f, kConfirmYScale = 0.8f;
constexpr float kCaptionSize = 32, kCaptionLift = 8;
constexpr float kCaptionRimX = 24, kCaptionRimY = 10;  // the button's rounded ends and shade
constexpr float kMessageSize = 35, kMessageBox = 400;
constexpr float kLoadingY = 580;  // below the spinner in the middle of the screen
constexpr double kShowPageMs = 2000;
constexpr double kShowButtonsMs = 2200;
// A policy page is a few kilobytes; anything far larger is not a policy page.
constexpr std::size_t kPageMaxBytes = 1u << 20;
constexpr long kPageTimeoutMs = 15000;
// Without a touch screen the policy scrolls with the wheel and the keys: three lines a
// notch or arrow, a page less one line for Page Up/Down and Space.
constexpr float kLineStep = 3 * 32;
constexpr float kPageStep = kViewH - 32;

struct PolicyTexts {
    const char* titulo;
    const char* btConfirma;
    const char* txtLoading;
    const char* txtErroLoading;
};

// The screen carries its own texts: it can be shown before the translations matter.
PolicyTexts policyTexts(const std::string& language) {
    if (language == "ES")
        return {"POLÍTICA DE PRIVACIDAD", "Acepto", "Cargando ...",
                "Sin conexión: el contenido solicitado requiere acceso a Internet. Verifique la "
                "conexión de su teléfono celular y vuelva a intentarlo."};
    if (language == "FR")
        return {"POLITIQUE DE CONFIDENTIALITÉ", "J'accepte", "Chargement ...",
                "Pas de connexion\u00a0: le contenu demandé nécessite un accès Internet. Veuillez "
                "vérifier la connexion de votre téléphone portable et réessayer."};
    if (language == "IT")
        return {"INFORMATIVA SULLA PRIVACY", "Accetto", "Caricamento ...",
                "Nessuna connessione: il contenuto richiesto richiede l'accesso a Internet. "
                "Controlla la connessione del tuo cellulare e riprova."};
    if (language == "US")
        return {"PRIVACY POLICY", "I agree", "Loading ...",
                "No connection: requested content requires internet access. Please check your "
                "cell phone connection and try again."};
    return {"POLÍTICA DE PRIVACIDADE", "Concordo", "Carregando ...",
            "Sem conexão: o conteúdo solicitado necessita de acesso à internet. Por favor, "
            "verifique a conexão do seu celular e tente novamente."};
}

class GamePrivacityPolice : public Screen {
public:
    explicit GamePrivacityPolice(Game& game) : Screen(game, sceneId::gamePrivacityPolice) {}

    void create(const nlohmann::json&) override {
        auto& app = game_.app();
        auto& res = app.resources();
        auto& d = game_.data();
        const PolicyTexts texts = policyTexts(d.language);
        game_.bands().recolor(0, 143, 170, 143, 171, 61);

        auto& bg = view().add<engine::Image>(res, asset::hi("gameTitle/backGround.png"));
        bg.setPosition(kCenterX, 480);
        auto& strip = view().add<engine::Rect>(kStripW, kStripH);
        strip.setPosition(kCenterX, kStripY);
        strip.setFillColor(engine::Color::black());
        strip.setAlpha(kStripAlpha);
        auto& frame = view().add<engine::Image>(res, asset::graphic("privacity/privacyPolicy.png"));
        frame.setPosition(kCenterX, kPageY);
        frame.setXScale(kFrameXScale);

        const engine::TextStyle heading{"", kTitleSize, engine::TextAlign::Center, 0, true};
        auto& shade = view().add<engine::Text>(res, texts.titulo, heading);
        shade.setPosition(kCenterX, kStripY);
        shade.setColor(engine::Color::black());
        auto& title = view().add<engine::Text>(res, texts.titulo, heading);
        title.setPosition(kCenterX - kCopyOffset, kStripY - kCopyOffset);
        fitText(title, strip, {kTitleClear, kCopyOffset}, &shade);

        o_.back = &view().add<engine::Image>(res, asset::graphic("privacity/btBack.png"));
        o_.back->setPosition(kBackX, kStripY);
        o_.back->setScale(kBackScale, kBackScale);
        o_.back->setVisible(false);
        onRelease(*o_.back, [this] { back(); });
        o_.confirm = &view().add<engine::Image>(res, asset::graphic("privacity/bt_blue.png"));
        o_.confirm->setPosition(kCenterX, kConfirmY);
        o_.confirm->setScale(kConfirmXScale, kConfirmYScale);
        o_.confirm->setVisible(false);
        onRelease(*o_.confirm, [this] { accept(); });
        o_.caption = &view().add<engine::Text>(
            res, texts.btConfirma,
            engine::TextStyle{"", kCaptionSize, engine::TextAlign::Center, 0});
        o_.caption->setPosition(kCenterX, kConfirmY - kCaptionLift);
        fitText(*o_.caption, *o_.confirm, {kCaptionRimX, kCaptionRimY});
        o_.caption->setVisible(false);
        setScreenName(texts.titulo);
        // Agreeing is what the screen is for; both buttons wait hidden until it is time.
        focusable(*o_.confirm, texts.btConfirma);
        focusable(*o_.back, spoken(d, "voltar"));

        auto& box = view().add<engine::Rect>(kBoxW, kBoxH);
        box.setPosition(kCenterX, kBoxY);
        box.setFillColor(engine::Color::black());

        const bool online = game_.online();
        o_.message = &view().add<engine::Text>(
            res, online ? texts.txtLoading : texts.txtErroLoading,
            engine::TextStyle{"", kMessageSize, engine::TextAlign::Center, kMessageBox});
        o_.message->setPosition(kCenterX, online ? kLoadingY : 480);
        o_.message->setFitBox(box);
        // The policy shipped with the game stands in for a page that cannot be had, so the
        // player never reads (or agrees to) an empty box.
        shipped_ = app.files()
                       .readText(engine::Folder::Resources, privacyPolicyPath(d.language))
                       .value_or("");
        page_ = std::make_unique<engine::WebViewView>(
            view(), res, engine::ViewRect::centred(kCenterX, kBoxY, kViewW, kViewH));
        page_->setVisible(false);
        if (online) {
            fetch_ =
                std::make_unique<engine::WebViewFetch>(app.net(), [this](const engine::WebPage& p) {
                    showPage(p.ok && hasWords(p.text) ? p.text : shipped_);
                });
            engine::HttpOptions options;
            options.maxBytes = kPageMaxBytes;
            options.timeoutMs = kPageTimeoutMs;
            fetch_->load(pageAddress(d.language), options);
        } else {
            // Offline the policy can be read but not accepted; the reason comes first.
            showPage(std::string(texts.txtErroLoading) + "\n\n" + shipped_);
        }

        game_.spinner().update();
        listenKeys([this](const engine::KeyEvent& e) {
            bool consumed = false;
            if (backReleased(e, consumed)) back();
            if (e.phase == engine::KeyPhase::Down && page_ && page_->visible())
                consumed = scrollPage(e.name) || consumed;
            return consumed;
        });

        app.timers().after(kShowPageMs, [this](const engine::TimerEvent&) {
            pageDue_ = true;
            if (pageReady_) revealPage();
        });
        app.timers().after(kShowButtonsMs, [this](const engine::TimerEvent&) {
            if (game_.data().privacyPolicy) o_.back->setVisible(true);
            if (game_.online()) {
                // Agreeing is offered only over a policy on screen: a page still on its way
                // brings the button with it.
                buttonsDue_ = true;
                if (pageReady_) showConfirm();
            } else {
                o_.back->setVisible(true);
            }
            game_.spinner().cancel();
        });
    }

    void destroy() override {
        game_.spinner().cancel();
        fetch_.reset();
        if (page_) page_->setVisible(false);
        page_.reset();
        game_.SaveGameData();
        game_.ClearSceneMemory(view());
    }

private:
    std::string pageAddress(const std::string& language) const {
        std::string server = game_.app().options().serverUrl;
        if (server.empty()) server = kDefaultServer;
        while (!server.empty() && server.back() == '/') server.pop_back();
        return server + "/privacy/privacyPolice-" + language + ".html";
    }

    bool scrollPage(const std::string& key) {
        if (key == "down" || key == "wheeldown") {
            page_->scrollBy(kLineStep);
        } else if (key == "up" || key == "wheelup") {
            page_->scrollBy(-kLineStep);
        } else if (key == "pagedown" || key == "space") {
            page_->scrollBy(kPageStep);
        } else if (key == "pageup") {
            page_->scrollBy(-kPageStep);
        } else if (key == "home") {
            page_->scrollTo(0);
        } else if (key == "end") {
            page_->scrollTo(page_->maxScroll());
        } else {
            return false;
        }
        return true;
    }

    static bool hasWords(const std::string& text) {
        return text.find_first_not_of(" \t\r\n") != std::string::npos;
    }

    void showPage(const std::string& text) {
        if (!page_ || !hasWords(text)) return;
        page_->setText(text);
        pageReady_ = true;
        if (pageDue_) revealPage();
        if (buttonsDue_) showConfirm();
    }

    // The page covers the box; "Loading ..." stays only while there is none.
    void revealPage() {
        if (!page_) return;
        page_->setVisible(true);
        o_.message->setVisible(false);
    }

    void showConfirm() {
        if (!game_.online() || leaving_) return;
        o_.confirm->setVisible(true);
        o_.caption->setVisible(true);
    }

    void back() { leave(); }

    void accept() {
        auto& d = game_.data();
        // The same button withdraws an acceptance given on an earlier visit.
        d.privacyPolicy = !d.privacyPolicy;
        game_.SaveGameData();
        leave();
    }

    void leave() {
        if (leaving_) return;
        leaving_ = true;
        game_.audioManager().PlaySound("button");
        if (page_) page_->setVisible(false);
        const std::string fade = leaveEffect();
        if (!game_.online()) {
            game_.app().quit();
            return;
        }
        // Accepted, whether now or on an earlier visit (backing out after the language
        // selector): the title. Not accepted: the splash runs again and comes back here.
        game_.gotoScene(game_.data().privacyPolicy ? sceneId::gameTitle : sceneId::gameSplash,
                        fade);
    }

    struct Objects {
        engine::Image* back = nullptr;
        engine::Image* confirm = nullptr;
        engine::Text* caption = nullptr;
        engine::Text* message = nullptr;
    };

    Objects o_;
    std::unique_ptr<engine::WebViewView> page_;
    std::unique_ptr<engine::WebViewFetch> fetch_;
    std::string shipped_;
    bool pageReady_ = false;   // the view holds a policy
    bool pageDue_ = false;     // the view may be shown
    bool buttonsDue_ = false;  // the confirm button waits for the policy
};

}  // namespace

std::unique_ptr<engine::Scene> makeGamePrivacityPolice(Game& game) {
    return std::make_unique<GamePrivacityPolice>(game);
}

}  // namespace hangman
