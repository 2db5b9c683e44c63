/*
 * Small builders shared by the screens: they place pictures, assemble the title and menu
 * backgrounds, and hook the back key. Pictures stack in the order they are added to the group.
 */
#include "modules/screenKit.h"

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/input/input.h"
#include "modules/moduleParallax.h"

namespace hangman {

engine::Image& picture(engine::Group& group, engine::Resources& resources,
                       const std::string& relPath, float x, float y) {
    auto& img = group.add<engine::Image>(resources, kHi + relPath);
    img.setPosition(x, y);
    return img;
}

// Down and Up are both consumed, but f runs on Up only, so holding the key cannot trigger it
// repeatedly.
int onBackKey(engine::Input& input, std::function<void()> f) {
    return input.addKeyListener([f = std::move(f)](const engine::KeyEvent& e) {
        if (e.name != "back") return false;
        if (e.phase == engine::KeyPhase::Up) f();
        return true;
    });
}

std::unique_ptr<Parallax> titleClouds(engine::Group& group, engine::Resources& resources, float y) {
    auto clouds = std::make_unique<Parallax>(group, resources);
    clouds->Create(std::string(kHi) + "gameTitle/nuvens.png");
    clouds->Orientation("horizontal");
    clouds->SetPosition(0, y);
    clouds->SetSpeed(-1);
    return clouds;
}

std::unique_ptr<Parallax> titleBackdrop(engine::Group& group, engine::Resources& resources,
                                        float y) {
    // Added before the clouds so it lies behind them; (320, 480) is the centre of the 640 x 960
    // area.
    picture(group, resources, "gameTitle/backGround.png", 320, 480);
    return titleClouds(group, resources, y);
}

engine::Image& menuBar(engine::Group& group, engine::Resources& resources) {
    // The bar goes in first so the button is drawn over it; the caller attaches the button's touch
    // handler.
    picture(group, resources, "gameCategoria/top.png", 320, 50);
    return picture(group, resources, "gamePlay/btBack.png", 48, 48);
}

}  // namespace hangman
