#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/input/events.h"

namespace engine {
class FocusOrder;
class Group;
class Image;
class Input;
class RoundedRect;
class Resources;
class Text;
}  // namespace engine

namespace hangman {

struct GameData;
struct ShadowPair;

class Parallax;

// A picture of the hi set (asset::hi), named within it, placed by its centre.
engine::Image& picture(engine::Group& group, engine::Resources& resources,
                       const std::string& relPath, float x, float y);

// Fits a text into a box (its plate, sign or button) whatever the language: the size
// shrinks a little first, then the text wraps within the box's width, still shrinking until
// the lines fit its height. The insets (screen units) keep it off the box's rim; a shadow
// copy follows the text's size and lines. The box is declared to the layout check.
struct FitInsets {
    float x = 0, y = 0;
};
void fitText(engine::Text& text, const engine::DisplayObject& box, FitInsets insets = {},
             engine::Text* shadow = nullptr);

// fitText for a text made by Shadow(): its copy follows.
void fitShadowed(const ShadowPair& text, const engine::DisplayObject& box, FitInsets insets = {});

// The angle a swinging figure is drawn at: the nearest whole step of `step` degrees, a step
// moving its far end by about a pixel. Its pixels show no finer turn, and the frames between
// two steps then draw nothing.
float swayDrawn(float degrees, float step);

// The transition the screens leave with: the game's effect 1, a fade.
const std::string& leaveEffect();

// Calls f when a touch on o reaches phase; consume keeps the touch from the objects below.
template <class F>
void onTouch(engine::DisplayObject& o, engine::TouchPhase phase, F f, bool consume = true) {
    o.setTouchHandler([phase, f, consume](const engine::TouchEvent& e) {
        if (e.phase == phase) f();
        return consume;
    });
}

template <class F>
void onPress(engine::DisplayObject& o, F f, bool consume = true) {
    onTouch(o, engine::TouchPhase::Began, f, consume);
}

template <class F>
void onRelease(engine::DisplayObject& o, F f, bool consume = true) {
    onTouch(o, engine::TouchPhase::Ended, f, consume);
}

// Calls f when the back key comes up; its press and release stop here. Returns the
// listener's id.
int onBackKey(engine::Input& input, std::function<void()> f);

// For listeners that do more than the back key: the press and release of the back key are
// consumed (`consumed`), true on the release.
bool backReleased(const engine::KeyEvent& event, bool& consumed);

// The title screen's cloud band at height y, drifting left; the owner advances it.
std::unique_ptr<Parallax> titleClouds(engine::Group& group, engine::Resources& resources, float y);

// The title screen's meadow picture, its sun and flowers declared as decoration to keep
// texts and controls clear of them.
engine::Image& titleBackground(engine::Group& group, engine::Resources& resources);

// The title screen's sky under its cloud band at height y.
std::unique_ptr<Parallax> titleBackdrop(engine::Group& group, engine::Resources& resources,
                                        float y);

// A text the screens give a screen reader (their icon buttons' names, what they announce),
// with <@NAME> and <@N> filled in.
std::string spoken(const GameData& data, const std::string& key, const std::string& name = "",
                   long long n = 0);

// Builds a screen's focus order anew, its labels following what the screen shows now; the
// focus stays on the button that had it while that one is still there.
void refillFocus(engine::FocusOrder& order, const std::function<void(engine::FocusOrder&)>& fill);

// The wooden bar across the top of the menu screens; returns its back button. A title, when
// given, stands on the bar in gold, as the race's lobby has it, fitted between the back button
// and the bar's nail.
engine::Image& menuBar(engine::Group& group, engine::Resources& resources,
                       const std::string& title = "");

// The translucent dark recess a count stands in on wood (the next life's countdown), w x h,
// centred on the group's origin: rounded and warm, as if cut into the plank.
engine::RoundedRect& woodInset(engine::Group& group, float w, float h);

// Where the menu bar's counts stand: the coin (and on the category screen the lives and the
// keys) centred at kBarY, each count starting kCountGap right of its icon's centre.
namespace menuBarLayout {
inline constexpr float kBarY = 48;
inline constexpr float kCoinX = 165;
inline constexpr float kCountGap = 32;
inline constexpr float kCountSize = 40;
}  // namespace menuBarLayout

}  // namespace hangman
