/*
 * Moves bubble pictures up by their own speed at each Update and restarts one that passes the top
 * at the bottom, with a new random x and speed. Bubbles owns the Bubble objects, while the group
 * owns their pictures. Group and generator are used by reference and must outlive the bubbles.
 */
#include "ui/bubble.h"

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "rules/functions.h"
#include "ui/assetPaths.h"

namespace hangman {

namespace {
constexpr float kStartY = -20;
constexpr float kTopY = -18;     // above this it has left the screen
constexpr float kBottomY = 850;  // where it comes back
constexpr int kMinX = 10, kMaxX = 700;
constexpr int kMinSpeed = 1, kMaxSpeed = 3;
}  // namespace

Bubble::Bubble(engine::Group& group, engine::Resources& resources, std::mt19937& rng) : rng_(rng) {
    picture_ = &group.add<engine::Image>(resources, asset::hi("gameMiniPuzzle/bubble.png"));
    picture_->setAnchor(0, 0);
    picture_->setPosition(0, kStartY);
}

void Bubble::Randomize() {
    picture_->setPosition(static_cast<float>(RandomInt(rng_, kMinX, kMaxX)), kBottomY);
    speed_ = RandomInt(rng_, kMinSpeed, kMaxSpeed);
}

void Bubble::Update() {
    picture_->translate(0, -static_cast<float>(speed_));
    if (picture_->y() < kTopY) Randomize();
}

void Bubble::SpeedUp() {
    // At speed 3 this is 6 pixels to the left; x is drawn afresh at the next Randomize.
    picture_->translate(-2 * static_cast<float>(speed_), 0);
}

float Bubble::x() const {
    return picture_->x();
}
float Bubble::y() const {
    return picture_->y();
}

Bubbles::Bubbles(int count, engine::Group& group, engine::Resources& resources, std::mt19937& rng) {
    for (int i = 0; i < count; ++i) {
        bubbles_.push_back(std::make_unique<Bubble>(group, resources, rng));
        // The new bubble stands at y -20 with speed 0; that is above -18, so this Update moves it
        // to y 850 and gives it a speed.
        bubbles_.back()->Update();
    }
}

void Bubbles::Update() {
    for (auto& b : bubbles_) b->Update();
}

void Bubbles::SpeedUp() {
    for (auto& b : bubbles_) b->SpeedUp();
}

}  // namespace hangman
