#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/input/events.h"

namespace engine {
class Group;
class Image;
class Input;
class Resources;
}  // namespace engine

namespace hangman {

class Parallax;

inline constexpr const char* kHi = "data/graphic/hi/";

// A picture from kHi placed by its centre.
engine::Image& picture(engine::Group& group, engine::Resources& resources,
                       const std::string& relPath, float x, float y);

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

// The title screen's cloud band at height y, drifting left; the owner advances it.
std::unique_ptr<Parallax> titleClouds(engine::Group& group, engine::Resources& resources, float y);

// The title screen's sky under its cloud band at height y.
std::unique_ptr<Parallax> titleBackdrop(engine::Group& group, engine::Resources& resources,
                                        float y);

// The wooden bar across the top of the menu screens; returns its back button.
engine::Image& menuBar(engine::Group& group, engine::Resources& resources);

}  // namespace hangman
