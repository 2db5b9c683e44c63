/*
 * Puts together the plate scene that closes a match and runs it while it is up. build adds the
 * pictures back to front and hands back pointers to the ones that change later. Text lines go on
 * after that, and armButton comes once they are there, since it lifts the button over them. listen
 * then drives step each frame and gives the back key the same way out as the button; close ends
 * it.
 */
#include "ui/resultBoard.h"

#include "engine/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/scene/subscriptions.h"
#include "game.h"
#include "rules/matchResult.h"
#include "ui/screenKit.h"
#include "ui/shadowText.h"

namespace hangman {

namespace {

constexpr float kCenterX = 320;
constexpr float kPlateY = 480;      // the plate is centred on the screen
constexpr float kFaceY = 300;       // face and glow in the top part of the plate
constexpr float kGlowScale = 1.2f;  // the rays reach past the face
constexpr float kGlowTurn = 0.1f;   // degrees a frame
constexpr float kButtonY = 770;     // continue button on the bottom planks
constexpr float kLineWidth = 500;   // the planks are 524 wide inside the frame

}  // namespace

ResultBoard ResultBoard::build(Game& game, engine::Group& view, float cloudsY,
                               const std::string& face, const engine::Color* glowTint) {
    auto& res = game.app().resources();
    ResultBoard b;
    b.app = &game.app();
    b.clouds = titleBackdrop(view, res, cloudsY);
    picture(view, res, "gameFinish/placa_final.png", kCenterX, kPlateY);
    if (glowTint) {
        b.glow = &picture(view, res, "gameFinish/brilho.png", kCenterX, kFaceY);
        b.glow->setScale(kGlowScale, kGlowScale);
        b.glow->setTint(*glowTint);
    }
    // Added after the glow, so the rays turn behind the face. The folder and file name are joined
    // with nothing between them.
    b.face = &view.add<engine::Image>(res, game.personFolder() + face);
    b.face->setPosition(kCenterX, kFaceY);
    b.button = &picture(view, res, "interface/voltar.png", kCenterX, kButtonY);
    b.button->setVisible(false);
    return b;
}

void ResultBoard::addLine(Game& game, engine::Group& view, const std::string& text, float y,
                          float size) {
    const ShadowPair line =
        Shadow(view, game.app().resources(), text, kCenterX, y, kGameFont, size, 5);
    engine::Text& white = line.white;
    // Long translations shrink rather than spill over the frame of the plate.
    const float w = white.width();
    if (w > kLineWidth) {
        const float s = kLineWidth / w;
        engine::Text& copy = line.copy;
        white.setScale(s, s);
        copy.setScale(s, s);
        copy.setX(kCenterX + (copy.x() - kCenterX) * s);
        copy.setY(y + (copy.y() - y) * s);
    }
}

void ResultBoard::step() {
    if (app && app->reducedMotion()) return;
    if (clouds) clouds->Update();
    if (glow) glow->rotate(kGlowTurn);
}

void ResultBoard::armButton(std::function<void()> onContinue) {
    button->toFront();
    onPress(*button, std::move(onContinue));
}

void ResultBoard::listen(engine::Subscriptions& subscriptions, std::function<void()> onContinue) {
    // The callback holds this board's address, so the board must be stored in its final place
    // before listen and stay there while the subscriptions last.
    subscriptions.frame([this](const engine::FrameEvent&) { step(); });
    subscriptions.key([onContinue](const engine::KeyEvent& e) {
        bool consumed = false;
        if (backReleased(e, consumed)) onContinue();
        return consumed;
    });
}

void ResultBoard::close(Game& game, engine::Group& view) {
    clouds.reset();
    game.ClearSceneMemory(view);
}

bool chosenCategoryComplete(Game& game) {
    const std::vector<int>* marks = game.categories().marks(game.data().idCategory);
    // A category without marks counts as not complete.
    return marks && categoryComplete(*marks);
}

}  // namespace hangman
