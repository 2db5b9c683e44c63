/*
 * Lets the player add and delete words of their own and page through them, five at a time. The
 * words live in the game's list for one language, not here; the screen keeps only the page number
 * and five reusable rows. Adding, deleting and turning the page all end in showList, which fits
 * the page number to the list, refills the rows and rebuilds the focus order. The entry field
 * hands a typed word to add, and shows in its note line why a word was refused or that it was
 * taken.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/text/utf8.h"
#include "game.h"
#include "rules/functions.h"
#include "scenes/sceneIds.h"
#include "scenes/scenes.h"
#include "scenes/screen.h"
#include "services/analytics.h"
#include "services/audioManager.h"
#include "state/myWords.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"
#include "ui/wordEntry.h"

// The editor of the player's own words in the current language: a field over the keyboard
// to add one, the list a page at a time with a delete button on each word.
namespace hangman {

namespace {

constexpr const char* kScene = sceneId::gameMyWords;

constexpr float kBoardY = 375, kBoardW = 600, kBoardH = 490;  // 130 to 620, over the keys
constexpr float kFieldY = 214;
// Row centres run from 318 to 518, so the last box ends at 540, above the pager at 576.
constexpr float kRowsTop = 318, kRowPitch = 50;
constexpr int kRowsPerPage = 5;
constexpr float kRowW = 470, kRowH = 44;
// The box spans 290 - 235 = 55 to 525, which leaves the delete button at 560 outside it.
constexpr float kRowX = 290;
constexpr float kDeleteX = 560;
constexpr float kRowTextSize = 32;
constexpr float kPagerY = 576;
constexpr float kPagerArrowDx = 90;  // the page arrows stand clear of the page text

const engine::Color kDark = engine::Color::rgb255(76, 31, 0);
const engine::Color kCream = engine::Color::rgb255(255, 255, 200);

class GameMyWords : public Screen {
public:
    explicit GameMyWords(Game& game) : Screen(game, kScene) {}

    // The order matters: code_ must be set before build, since showList already reads that
    // language's list, and entry_ must exist before the import note and the typing listener use
    // it.
    void create(const nlohmann::json&) override {
        game_.bands().recolor(0, 143, 170, 143, 171, 61);
        game_.GA().SendScreen(kScene);
        code_ = game_.data().language;
        setScreenName(text("titulo"));
        build();
        showImportNote();
        listenFrames([this](const engine::FrameEvent&) { clouds_->Update(); });
        listenTyping(
            subscriptions(), *entry_, [this] { leave(); }, [this](int d) { turn(d); },
            [this] { return typingHere(); });
    }

    // The clouds and the entry field were built on the view, so they go before it is cleared. The
    // rows hold only pointers into the view and are dropped with them.
    void destroy() override {
        clouds_.reset();
        entry_.reset();
        rows_.clear();
        game_.ClearSceneMemory(view());
    }

private:
    // One line on screen, not one word: the same five rows serve each page. The pointers are
    // borrowed from the view.
    struct Row {
        engine::Group* group = nullptr;
        engine::Text* word = nullptr;
        engine::RoundedRect* box = nullptr;
        engine::Image* del = nullptr;
    };

    std::string refusal(WordFault f) const {
        return game_.data().text(kScene, "erro", faultKey(f));
    }
    // Looked up at each call and returned by reference, so callers work on the live list and not
    // on a copy that could go stale.
    MyWordsList& list() { return game_.myWords().list(code_); }

    void build() {
        auto& v = view();
        clouds_ = titleBackdrop(v, res(), 50);
        back_ = &menuBar(v, res(), text("titulo"));
        onRelease(*back_, [this] { leave(); });

        auto& board =
            v.add<engine::Image>(res(), asset::hi("shop/placa_shopping.png"), kBoardW, kBoardH);
        board.setPosition(320, kBoardY);

        WordEntry::Options o;
        o.fieldY = kFieldY;
        o.placeholder = text("digite");
        o.okCaption = text("adicionar");
        o.tooLong = refusal(WordFault::TooLong);
        o.speak = [this](const std::string& note) { announce(note); };
        entry_ = std::make_unique<WordEntry>(v, res(), game_.audioManager(), game_.myWords().keys(),
                                             o, [this](const std::string& w) { add(w); });

        // Built once and empty; showList fills them. Positions inside a row are relative to its
        // group, so only the group carries the row's height on the screen.
        for (int r = 0; r < kRowsPerPage; ++r) {
            Row row;
            row.group = &v.add<engine::Group>();
            row.group->setPosition(0, kRowsTop + kRowPitch * static_cast<float>(r));
            row.box = &creamBox(*row.group, kRowX, 0, kRowW, kRowH);
            row.word = &row.group->add<engine::Text>(
                res(), "", engine::TextStyle{kGameFont, 32, engine::TextAlign::Left});
            row.word->setAnchor(0, 0.5f);
            row.word->setColor(kDark);
            row.word->setPosition(kRowX - kRowW / 2 + 18, -2);
            auto& del =
                row.group->add<engine::Image>(res(), asset::hi("itens/closeButtonWhite.png"));
            del.setScale(0.6f, 0.6f);
            del.setX(kDeleteX);
            // r is the place on the page. removeRow works out the word from the page showing at
            // the time of the press.
            onRelease(del, [this, r] { removeRow(r); });
            row.del = &del;
            rows_.push_back(row);
        }
        emptyText_ =
            &v.add<engine::Text>(res(), text("listaVazia"),
                                 engine::TextStyle{kGameFont, 32, engine::TextAlign::Center, 460});
        emptyText_->setColor(kCream);
        // At 318 + 100 = 418, the height of the middle row.
        emptyText_->setPosition(320, kRowsTop + kRowPitch * 2);

        prev_ = &picture(v, res(), "gamePlay/btBack.png", kPagerArrowDx, kPagerY);
        prev_->setScale(0.7f, 0.7f);
        onRelease(*prev_, [this] { turn(-1); });
        next_ = &picture(v, res(), "gamePlay/btBack.png", 640 - kPagerArrowDx, kPagerY);
        next_->setScale(0.7f, 0.7f);
        // The back arrow's picture turned half round serves as the forward arrow.
        next_->setRotation(180);
        onRelease(*next_, [this] { turn(1); });
        pageText_ = &v.add<engine::Text>(res(), "", engine::TextStyle{kGameFont, 32});
        pageText_->setColor(kCream);
        pageText_->setPosition(320, kPagerY - 2);
        // Must stay last: it uses the rows, the pager, the empty text and, through fillFocus, the
        // entry field and the back button.
        showList();
    }

    // Rounds up: 5 words make one page, 6 make (6 + 4) / 5 = 2. An empty list still counts as one
    // page, because the clamps to pages() - 1 would otherwise get an upper bound of -1, below
    // their lower one.
    int pages() {
        const int n = static_cast<int>(list().words.size());
        return n == 0 ? 1 : (n + kRowsPerPage - 1) / kRowsPerPage;
    }

    void showList() {
        const auto& words = list().words;
        // Deleting can empty the last page. With 11 words on page index 2, removing the eleventh
        // leaves two pages, and the index falls back to 1.
        page_ = std::clamp(page_, 0, pages() - 1);
        for (int r = 0; r < kRowsPerPage; ++r) {
            // Row 2 of page index 1 is word 5 + 2 = 7, counting from zero.
            const std::size_t i = static_cast<std::size_t>(page_) * kRowsPerPage + r;
            Row& row = rows_[static_cast<std::size_t>(r)];
            row.group->setVisible(i < words.size());
            if (i < words.size()) {
                // Typed words come in capitals, a file's as written: the list shows them
                // all as the match does. The file keeps what the player wrote.
                row.word->setText(engine::utf8::upper(words[i]));
                // The row is reused, so it starts again from full size; otherwise a size fitted to
                // an earlier long word would carry over to a short one.
                row.word->setFontSize(kRowTextSize);
                fitText(*row.word, *row.box, {16, 4});
            }
        }
        emptyText_->setVisible(words.empty());
        prev_->setVisible(page_ > 0);
        next_->setVisible(page_ < pages() - 1);
        pageText_->setText(Replace(Replace(text("pagina"), "<@PAGE>", std::to_string(page_ + 1)),
                                   "<@PAGES>", std::to_string(pages())) +
                           "   " + Replace(text("total"), "<@N>", std::to_string(words.size())));
        // Comes after the rows are filled, because the spoken name of each delete button is made
        // from its row's text.
        fillFocus();
    }

    // The field first, the list's delete buttons and pager, the keys on screen, then back.
    void fillFocus() {
        refillFocus(focusOrder(), [this](engine::FocusOrder& f) {
            const auto& d = game_.data();
            entry_->addField(f, text("digite"));
            for (Row& row : rows_)
                f.add(*row.del, Replace(spoken(d, "apagar"), "<@WORD>", row.word->text()));
            f.add(*prev_, spoken(d, "paginaAnterior"));
            f.add(*next_, spoken(d, "paginaSeguinte"));
            entry_->addKeys(f, {spoken(d, "hifen"), spoken(d, "espaco"), spoken(d, "apagarLetra")});
            f.add(*back_, spoken(d, "voltar"));
        });
    }

    // The field takes the arrows, Enter and Space unless the ring is on another button.
    bool typingHere() {
        return !app_.focus().ringShown() || app_.focus().target() == &entry_->field();
    }

    // The lines the import at start passed over, by number, so the file can be mended, and
    // any file of the player's kept aside.
    void showImportNote() {
        const std::string note =
            importNote(list(), code_, [this](const std::string& key) { return text(key); });
        // The flag is true for refusals and problems, as here, and false for good news. An empty
        // note is not set at all.
        if (!note.empty()) entry_->setNote(note, true);
    }

    // Refused words are traced too, with their reason. On a refusal the function returns before
    // clear, so it does not wipe what was typed and the player can mend it.
    void add(const std::string& typed) {
        const WordVerdict v = game_.myWords().add(code_, typed);
        app_.trace().write(
            "myWord",
            {{"word", v.word}, {"ok", v.ok()}, {"reason", v.ok() ? "" : faultKey(v.fault)}});
        if (!v.ok()) {
            game_.audioManager().PlaySound("buzz");
            std::string why = refusal(v.fault);
            why = Replace(why, "<@CHAR>", v.character);
            entry_->setNote(why, true);
            return;
        }
        game_.audioManager().PlaySound("coin");
        entry_->clear();
        entry_->setNote(Replace(text("aceita"), "<@WORD>", engine::utf8::upper(v.word)), false);
        page_ = pages() - 1;  // where the new word is
        showList();
    }

    void removeRow(int r) {
        const std::size_t i = static_cast<std::size_t>(page_) * kRowsPerPage + r;
        // Ignores a row past the end: with 6 words on page index 1, row 1 would be index 6.
        if (i >= list().words.size()) return;
        // A copy, since the list's own string is gone after the removal and the trace and the note
        // still need it.
        const std::string word = list().words[i];
        // When the removal fails, the list is not redrawn and the player is told why.
        if (!game_.myWords().remove(code_, i)) {
            game_.audioManager().PlaySound("buzz");
            entry_->setNote(refusal(WordFault::NotSaved), true);
            return;
        }
        app_.trace().write("myWordRemoved", {{"word", word}});
        game_.audioManager().PlaySound("button");
        entry_->setNote(Replace(text("apagada"), "<@WORD>", engine::utf8::upper(word)), false);
        showList();
    }

    // At either end the clamp gives the same page, so there is no sound and no redraw. This
    // matters for the typing listener, which can call it even when the arrow is hidden.
    void turn(int direction) {
        const int to = std::clamp(page_ + direction, 0, pages() - 1);
        if (to == page_) return;
        page_ = to;
        game_.audioManager().PlaySound("button");
        showList();
    }

    // Hides the base class's leave, which is why the call below must be qualified.
    void leave() {
        if (leaving_) return;
        game_.audioManager().PlaySound("button");
        Screen::leave(sceneId::gameCategory);
    }

    // Set once in create, so the whole visit works on one language's list.
    std::string code_;
    std::unique_ptr<Parallax> clouds_;
    std::unique_ptr<WordEntry> entry_;
    std::vector<Row> rows_;
    engine::Text* emptyText_ = nullptr;
    engine::Image* back_ = nullptr;
    engine::Image* prev_ = nullptr;
    engine::Image* next_ = nullptr;
    engine::Text* pageText_ = nullptr;
    // Counts from zero; the page text adds one.
    int page_ = 0;
};

}  // namespace

// Gives callers the scene through its base type, as the class itself cannot be named outside this
// unit.
std::unique_ptr<engine::Scene> makeGameMyWords(Game& game) {
    return std::make_unique<GameMyWords>(game);
}

}  // namespace hangman
