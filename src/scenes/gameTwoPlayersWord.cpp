/*
 * Runs one typing screen in two modes chosen by naming_: 0 or 1 edits that player's name, a
 * negative value takes the secret word and its clue. build() lays out the controls around a
 * WordEntry, which hands the finished text to enter(). That stores it in the shared two-player
 * state and returns to the board, to the lobby after a name and to the hand-over after a word. A
 * refused word stores nothing and leaves the screen open with a note.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game.h"
#include "rules/contentCheck.h"
#include "rules/functions.h"
#include "scenes/sceneIds.h"
#include "scenes/sceneParams.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/audioManager.h"
#include "state/myWords.h"
#include "state/twoPlayers.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"
#include "ui/twoPlayersKit.h"
#include "ui/wordEntry.h"

// Typing for the two-player game: player one's secret word (hidden, with an optional clue
// among the language's category names), or with params {"name": 0|1} a player's name.
namespace hangman {

namespace {

// Both two-player screens hand this same id to Screen. The separate id gameTwoPlayersWord is only
// what the board passes to leave() to get here.
constexpr const char* kScene = sceneId::gameTwoPlayers;

// The board is centred on kBoardY, so it spans y 90 to 620, and the field, clue and hint positions
// below all fall inside it.
constexpr float kBoardY = 355, kBoardW = 600, kBoardH = 530;
constexpr float kTitleY = 150;
constexpr float kFieldY = 262;
constexpr float kClueHeadY = 400, kClueY = 470, kClueW = 330, kClueH = 70;
constexpr float kClueArrowDx = 215;
constexpr float kClueTextSize = 36;
constexpr float kHintY = 552;

const engine::Color kTitleYellow = engine::Color::rgb255(244, 214, 78);
const engine::Color kDark = engine::Color::rgb255(76, 31, 0);
const engine::Color kCream = engine::Color::rgb255(255, 255, 200);

class GameTwoPlayersWord : public Screen {
public:
    explicit GameTwoPlayersWord(Game& game) : Screen(game, kScene) {}

    void create(const nlohmann::json& params) override {
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        naming_ = TwoPlayersWordParams::fromJson(params).name;
        // Index order matters: clueIndex_ refers to these names by position, shifted by one for
        // "no clue".
        for (const auto& c : game_.categories().index()) clues_.push_back(Captilization(c.name));
        build();
        listenFrames([this](const engine::FrameEvent&) { clouds_->Update(); });
        std::function<void(int)> turn;
        // While a name is typed, turn stays empty. There is no clue then, and turnClue() would go
        // through the null clue_ and clueBox_.
        if (naming_ < 0) turn = [this](int d) { turnClue(d); };
        listenTyping(
            subscriptions(), *entry_, [this] { back(); }, std::move(turn),
            [this] {
                // True while no focus ring is shown or the ring is on the field itself, and false
                // once the ring has moved to another control, such as a clue arrow.
                return !app_.focus().ringShown() || app_.focus().target() == &entry_->field();
            });
    }

    void destroy() override {
        // The clouds and the entry were both built on this view, so they are released before it is
        // cleared.
        clouds_.reset();
        entry_.reset();
        game_.ClearSceneMemory(view());
    }

private:
    void build() {
        auto& v = view();
        clouds_ = titleBackdrop(v, res(), 50);
        auto& backButton = menuBar(v, res(), text("titulo"));
        onRelease(backButton, [this] { back(); });
        auto& board =
            v.add<engine::Image>(res(), asset::hi("shop/placa_shopping.png"), kBoardW, kBoardH);
        board.setPosition(320, kBoardY);

        auto& s = game_.twoPlayers();
        const bool naming = naming_ >= 0;
        const std::string title =
            naming ? text("nomeTitulo")
                   : Replace(text("segredo"), "<@NAME>", playerName(game_, s.chooser));
        const ShadowPair heading = Shadow(v, res(), title, 320, kTitleY, kGameFont, 44, 1);
        engine::Text& t = heading.white;
        t.setColor(kTitleYellow);
        float size = 44;
        // Shrinks a long title in steps of 2, from 44 down to 24 at the least, so ten steps at
        // most. The shadow copy must get the same size each time or it would no longer lie under
        // the white text. At 24 the loop stops even if the title is still wider than 520.
        while (t.width() > 520 && size > 24) {
            size -= 2;
            t.setFontSize(size);
            heading.copy.setFontSize(size);
        }

        WordEntry::Options o;
        o.fieldY = kFieldY;
        // Only the secret word is hidden, since the other player may be looking on; a name is
        // shown as it is typed.
        o.hidden = !naming;
        o.maxLength = naming ? kMaxNameLength : kMaxWordLength;
        o.placeholder = naming ? playerName(game_, naming_) : text("digite");
        o.okCaption = "OK";
        // The word message comes from the word-list screen's section, as the fault messages in
        // enter() do. A name has its own length limit and so its own message.
        o.tooLong = game_.data().text(sceneId::gameMyWords, "erro", "longa");
        if (naming) o.tooLong = text("nomeLongo");
        o.speak = [this](const std::string& note) { announce(note); };
        entry_ = std::make_unique<WordEntry>(v, res(), game_.audioManager(), game_.myWords().keys(),
                                             o, [this](const std::string& w) { enter(w); });
        setScreenName(title);
        const auto& d = game_.data();
        const WordEntry::KeyNames keyNames{spoken(d, "hifen"), spoken(d, "espaco"),
                                           spoken(d, "apagarLetra")};
        if (naming) {
            // The order of the addField(), addKeys() and focusable() calls is the focus order,
            // here and in the clue layout below.
            entry_->addField(focusOrder(), title);
            entry_->addKeys(focusOrder(), keyNames);
            focusable(backButton, spoken(d, "voltar"));
            // OK on the name as it stands keeps it; an emptied field gives the default back.
            entry_->setText(s.names[static_cast<std::size_t>(naming_)]);
            auto& hint = v.add<engine::Text>(
                res(), text("nomeDica"),
                engine::TextStyle{kGameFont, 30, engine::TextAlign::Center, 500});
            hint.setColor(kCream);
            hint.setPosition(320, kClueY);
            // Naming ends here, so clue_ and clueBox_ stay null in that mode.
            return;
        }

        auto& head = v.add<engine::Text>(res(), text("dica"), engine::TextStyle{kGameFont, 34});
        head.setColor(kCream);
        head.setPosition(320, kClueHeadY);
        clueBox_ = &creamBox(v, 320, kClueY, kClueW, kClueH);
        // Starts empty; showClue() at the end of build() fills it in.
        clue_ = &v.add<engine::Text>(res(), "", engine::TextStyle{kGameFont, 36});
        clue_->setColor(kDark);
        clue_->setPosition(320, kClueY - 2);
        // The arrows sit at x 105 and 535, outside the clue box, which spans 155 to 485. Both use
        // the same picture, and the next arrow is turned by 180 degrees.
        auto& prev = picture(v, res(), "gamePlay/btBack.png", 320 - kClueArrowDx, kClueY);
        prev.setScale(0.75f, 0.75f);
        onRelease(prev, [this] { turnClue(-1); });
        auto& next = picture(v, res(), "gamePlay/btBack.png", 320 + kClueArrowDx, kClueY);
        next.setScale(0.75f, 0.75f);
        next.setRotation(180);
        onRelease(next, [this] { turnClue(1); });
        // The field, the clue's arrows, the keys on screen, then back.
        entry_->addField(focusOrder(), title);
        focusable(prev, spoken(d, "dicaAnterior"));
        focusable(next, spoken(d, "dicaSeguinte"));
        entry_->addKeys(focusOrder(), keyNames);
        focusable(backButton, spoken(d, "voltar"));
        auto& hint =
            v.add<engine::Text>(res(), text("dicaNota"),
                                engine::TextStyle{kGameFont, 26, engine::TextAlign::Center, 500});
        hint.setColor(kCream);
        hint.setPosition(320, kHintY);
        showClue();
    }

    // Entry 0 is "no clue"; then the category names in index order.
    void turnClue(int direction) {
        const int n = static_cast<int>(clues_.size()) + 1;
        // Adding n keeps the remainder from going negative when stepping back from 0. With 12
        // categories n is 13, and a step of -1 from 0 gives (0 - 1 + 13) % 13 = 12, the last
        // category; a step of +1 from 12 gives 0 again.
        clueIndex_ = (clueIndex_ + direction + n) % n;
        game_.audioManager().PlaySound("key");
        // Comes before the announcement, which reads the new clue back from clue_.
        showClue();
        announce(spoken(game_.data(), "dica", clue_->text()));
    }

    void showClue() {
        clue_->setText(clueIndex_ == 0 ? text("semDica")
                                       : clues_[static_cast<std::size_t>(clueIndex_ - 1)]);
        // Back to the full size first, so that a short clue is not left at the size a longer one
        // before it was fitted to.
        clue_->setFontSize(kClueTextSize);
        fitText(*clue_, *clueBox_, {14, 6});
    }

    void enter(const std::string& typed) {
        auto& s = game_.twoPlayers();
        if (naming_ >= 0) {
            s.names[static_cast<std::size_t>(naming_)] = tidyName(typed);
            // Names are written to storage at once, while the secret word and clue below are only
            // set in the shared state.
            s.saveNames(app_.files());
            go(sceneId::gameTwoPlayers, TwoPlayersStage::lobby().toJson());
            return;
        }
        // The same rules as the player's word lists, without the list.
        const WordVerdict v = checkMyWord(typed, game_.myWords().keys(), {});
        // The trace gets the verdict and the reason, but not the word itself.
        app_.trace().write("secretWord",
                           {{"ok", v.ok()}, {"reason", v.ok() ? "" : faultKey(v.fault)}});
        if (!v.ok()) {
            game_.audioManager().PlaySound("buzz");
            // The fault picks the message, and "<@CHAR>" in it is replaced by the character the
            // check reported. The player can then correct the word and try again.
            entry_->setNote(
                Replace(game_.data().text(sceneId::gameMyWords, "erro", faultKey(v.fault)),
                        "<@CHAR>", v.character),
                true);
            return;
        }
        // Takes the word as the check returned it, not the raw typed text.
        s.secret = v.word;
        // An empty clue stands for "no clue"; otherwise index 3, for example, takes clues_[2], the
        // third category.
        s.clue = clueIndex_ == 0 ? std::string() : clues_[static_cast<std::size_t>(clueIndex_ - 1)];
        go(sceneId::gameTwoPlayers, TwoPlayersStage::pass().toJson());
    }

    void go(const std::string& scene, nlohmann::json params = nlohmann::json::object()) {
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        leave(scene, std::move(params));
    }

    void back() {
        if (!leaving_) question_.ask(subscriptions(), game_, [this] { go(sceneId::gameTitle); });
    }

    std::unique_ptr<Parallax> clouds_;
    std::unique_ptr<WordEntry> entry_;
    std::vector<std::string> clues_;
    // Null while a name is typed, like clueBox_; only the clue controls may lead to code that uses
    // them.
    engine::Text* clue_ = nullptr;
    engine::RoundedRect* clueBox_ = nullptr;
    int clueIndex_ = 0;
    // Any negative value means the secret word; 0 and 1 are indexes into the stored names.
    int naming_ = -1;
    LeaveQuestion question_;
};

}  // namespace

std::unique_ptr<engine::Scene> makeGameTwoPlayersWord(Game& game) {
    return std::make_unique<GameTwoPlayersWord>(game);
}

}  // namespace hangman
