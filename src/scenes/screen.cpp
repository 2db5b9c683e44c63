/*
 * Common ground of the screens: text and click events go out under the section given at
 * construction.
 */
#include "scenes/screen.h"

#include "engine/app.h"
#include "game.h"
#include "services/analytics.h"
#include "ui/screenKit.h"

namespace hangman {

Screen::Screen(Game& game, const char* section)
    : game_(game), app_(game.app()), section_(section) {}

engine::Resources& Screen::res() {
    return app_.resources();
}

std::string Screen::text(const std::string& key) const {
    return game_.data().text(section_, key);
}

void Screen::click(const std::string& label) {
    game_.GA().SendEvent(section_, "Click", label);
}

bool Screen::leave(const std::string& scene, nlohmann::json params) {
    if (leaving_) return false;
    // Set before the scene change and not cleared here, so a second tap during the fade gets false
    // and starts no other change.
    leaving_ = true;
    game_.gotoScene(scene, leaveEffect(), kFadeMs, std::move(params));
    return true;
}

}  // namespace hangman
