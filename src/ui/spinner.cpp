#include "ui/spinner.h"

#include "engine/app.h"
#include "engine/display/image.h"
#include "ui/assetPaths.h"

namespace hangman {

namespace {
constexpr double kTurnMs = 15;  // one step of the turn
constexpr float kTurnDegrees = 5;
}  // namespace

Spinner::Spinner(engine::App& app) : app_(app) {
    group_ = &app_.stage().overlay().add<engine::Group>();
    group_->setName("spinner");
}

Spinner::~Spinner() = default;

void Spinner::update() {
    cancel();
    picture_ = &group_->add<engine::Image>(app_.resources(), asset::graphic("spinner/spinner.png"));
    picture_->setPosition(320, 480);
    picture_->setScale(0.8f, 0.8f);
    picture_->setAlpha(0.6f);
    picture_->setDecoration(true);  // texts move out of its way
    picture_->setName("the spinner");
    turn();
}

void Spinner::turn() {
    timer_ = app_.timers().after(kTurnMs, [this](const engine::TimerEvent&) {
        timer_ = 0;
        if (!picture_) return;
        // Still for a player who asked for less motion; the words beside it say it loads.
        if (!app_.reducedMotion()) picture_->rotate(kTurnDegrees);
        picture_->setVisible(true);
        turn();
    });
}

void Spinner::cancel() {
    if (timer_) app_.timers().cancel(timer_);
    timer_ = 0;
    if (picture_) {
        picture_->removeSelf();
        picture_ = nullptr;
    }
}

}  // namespace hangman
