#include "ui/screenKit.h"

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/scene/focus.h"
#include "rules/functions.h"
#include "state/gameData.h"
#include "ui/assetPaths.h"
#include "ui/parallax.h"
#include "ui/shadowText.h"

namespace hangman {

engine::Image& picture(engine::Group& group, engine::Resources& resources,
                       const std::string& relPath, float x, float y) {
    auto& img = group.add<engine::Image>(resources, asset::hi(relPath));
    img.setPosition(x, y);
    return img;
}

const std::string& leaveEffect() {
    return effectTable().front();
}

namespace {

// Shrinking a line more than this reads as a different size: wrap instead.
constexpr float kLineShrinkFloor = 0.7f;
// A wrapped text may shrink this far before it is allowed to overflow.
constexpr float kWrapShrinkFloor = 0.45f;
constexpr float kShrinkStep = 0.95f;
// Past this a text is unreadable on a phone: it is left to overflow and the check to tell.
constexpr float kLastShrinkFloor = 0.3f;

}  // namespace

void fitText(engine::Text& text, const engine::DisplayObject& box, FitInsets insets,
             engine::Text* shadow) {
    text.setFitBox(box, insets.x, insets.y);
    const engine::Bounds area = box.contentBounds();
    // Text sizes are in the text's own units; the box is measured on screen.
    const float scale = std::abs(text.worldMatrix().a);
    if (scale <= 0) return;
    // A centred text grows both ways from where it stands, which need not be the middle.
    const engine::Point at =
        text.contentToStage({text.width() * text.anchorX(), text.height() * text.anchorY()});
    auto room = [](float lo, float hi, float at, float anchor) {
        if (anchor != 0.5f) return hi - lo;
        return 2 * std::min(at - lo, hi - at);
    };
    const float w = room(area.xMin + insets.x, area.xMax - insets.x, at.x, text.anchorX()) / scale;
    const float base = text.style().size;
    // Judged as the layout check judges: the drawn glyphs inside the box.
    auto fits = [&] {
        const engine::Bounds ink = text.inkBounds();
        return ink.xMin >= area.xMin + insets.x && ink.xMax <= area.xMax - insets.x &&
               ink.yMin >= area.yMin + insets.y && ink.yMax <= area.yMax - insets.y;
    };
    text.setWrapWidth(0);
    for (float f = 1; f >= kLineShrinkFloor; f *= kShrinkStep) {
        text.setFontSize(base * f);
        if (fits()) break;
    }
    if (!fits()) {
        text.setWrapWidth(std::max(1.0f, w));
        for (float f = 1; f >= kWrapShrinkFloor; f *= kShrinkStep) {
            text.setFontSize(base * f);
            if (fits()) break;
        }
    }
    if (!fits()) {
        // A low box takes no second line: one smaller line it is.
        text.setWrapWidth(0);
        for (float f = kLineShrinkFloor; f >= kLastShrinkFloor; f *= kShrinkStep) {
            text.setFontSize(base * f);
            if (fits()) break;
        }
    }
    if (shadow) {
        shadow->setStyle(text.style());
        // A wrapped text is as wide as its wrap width: keep the copy's offset from the text.
        shadow->setAnchor(text.anchorX(), text.anchorY());
    }
}

void fitShadowed(const ShadowPair& text, const engine::DisplayObject& box, FitInsets insets) {
    fitText(text.white, box, insets, &text.copy);
}

int onBackKey(engine::Input& input, std::function<void()> f) {
    return input.addKeyListener([f = std::move(f)](const engine::KeyEvent& e) {
        if (e.name != "back") return false;
        if (e.phase == engine::KeyPhase::Up) f();
        return true;
    });
}

bool backReleased(const engine::KeyEvent& event, bool& consumed) {
    consumed = event.name == "back" &&
               (event.phase == engine::KeyPhase::Down || event.phase == engine::KeyPhase::Up);
    return consumed && event.phase == engine::KeyPhase::Up;
}

std::unique_ptr<Parallax> titleClouds(engine::Group& group, engine::Resources& resources, float y) {
    auto clouds = std::make_unique<Parallax>(group, resources);
    clouds->Create(asset::hi("gameTitle/nuvens.png"));
    clouds->Orientation("horizontal");
    clouds->SetPosition(0, y);
    clouds->SetSpeed(-1);
    return clouds;
}

engine::Image& titleBackground(engine::Group& group, engine::Resources& resources) {
    auto& bg = picture(group, resources, "gameTitle/backGround.png", 320, 480);
    // Where the picture has them (art/gen/scenery.py): the sun with its rays, the flowers
    // with their stems.
    struct Spot {
        const char* name;
        float x, y, w, h;
    };
    constexpr Spot kSpots[] = {
        {"the sun", 560, 345, 150, 150}, {"a flower", 60, 762, 22, 26},
        {"a flower", 150, 852, 22, 26},  {"a flower", 250, 782, 22, 26},
        {"a flower", 400, 882, 22, 26},  {"a flower", 510, 772, 22, 26},
        {"a flower", 590, 862, 22, 26},  {"a flower", 330, 902, 22, 26},
        {"a flower", 470, 832, 22, 26},
    };
    for (const Spot& s : kSpots) {
        // Clear, not hidden: the layout check looks only at what is shown.
        auto& mark = group.add<engine::Rect>(s.w, s.h);
        mark.setPosition(s.x, s.y);
        mark.setFillColor({0, 0, 0, 0});
        mark.setDecoration(true);
        mark.setName(s.name);
    }
    return bg;
}

std::unique_ptr<Parallax> titleBackdrop(engine::Group& group, engine::Resources& resources,
                                        float y) {
    titleBackground(group, resources);
    return titleClouds(group, resources, y);
}

float swayDrawn(float degrees, float step) {
    return std::round(degrees / step) * step;
}

std::string spoken(const GameData& data, const std::string& key, const std::string& name,
                   long long n) {
    return Replace(Replace(data.text("a11yScreens", key), "<@NAME>", name), "<@N>",
                   std::to_string(n));
}

void refillFocus(engine::FocusOrder& order, const std::function<void(engine::FocusOrder&)>& fill) {
    const engine::FocusItem* had = order.focused();
    const engine::DisplayObject* object = had ? had->object : nullptr;
    order.clear();
    fill(order);
    if (object) order.focus(*object);
}

engine::Image& menuBar(engine::Group& group, engine::Resources& resources,
                       const std::string& title) {
    picture(group, resources, "gameCategoria/top.png", 320, 50);
    auto& back = picture(group, resources, "gamePlay/btBack.png", 48, 48);
    if (!title.empty()) {
        // The room between the back button and the nail, over the plank above its trim.
        auto& room = group.add<engine::Rect>(480, 64);
        room.setPosition(340, menuBarLayout::kBarY - 6);
        room.setVisible(false);
        const ShadowPair t =
            Shadow(group, resources, title, 340, menuBarLayout::kBarY - 4, kGameFont, 48, 1);
        t.white.setColor(engine::Color::rgb255(244, 214, 78));
        fitShadowed(t, room);
    }
    return back;
}

engine::RoundedRect& woodInset(engine::Group& group, float w, float h) {
    auto& box = group.add<engine::RoundedRect>(w, h, 12);
    box.setFillColor(engine::Color::rgb255(46, 22, 6, 100));
    box.setStrokeColor(engine::Color::rgb255(43, 43, 58, 150));
    box.setStrokeWidth(2);
    return box;
}

}  // namespace hangman
