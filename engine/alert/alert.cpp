/*
 * Shows modal alerts one at a time in a layer of the display tree and passes the number of the
 * chosen button, counted from 1, to the alert's callback. A request given to show() opens at once
 * or joins a queue. Taps, keys and answer() all end in choose(), which closes the dialog but only
 * stores the callback. deliverAnswers() must be called repeatedly, because it alone runs callbacks
 * and opens queued alerts: the first call after a choice moves the answer on, the next one
 * delivers it.
 */
#include "engine/alert/alert.h"

#include <algorithm>

#include "engine/automation/trace.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace engine {

namespace {

// Layout on the 640 x 960 screen, in logical pixels.
constexpr float kCentreX = 320, kCentreY = 480;
constexpr float kPanelWidth = 540;  // 50 free on each side
constexpr float kInnerWidth = 480;  // the panel less 30 of padding a side
constexpr float kPanelRadius = 24;
constexpr float kPadTop = 36, kPadBottom = 28;
constexpr float kTitleGap = 14;   // between title and message
constexpr float kButtonGap = 32;  // between the texts and the buttons
constexpr float kButtonHeight = 76;
constexpr float kButtonSpacing = 16;  // between two buttons side by side
constexpr float kButtonRadius = 14;
constexpr float kTitleSize = 34, kMessageSize = 28, kLabelSize = 30;
// Covers the letterbox bands too, whatever the window's shape.
constexpr float kDimSize = 4000;
constexpr float kDimAlpha = 0.45f;

const Color kButtonColor = Color::rgb255(0, 122, 255);
const Color kButtonPressedColor = Color::rgb255(0, 86, 190);
const Color kMessageColor = Color::rgb255(60, 60, 60);

// The getters return references, so the empty results need storage that outlives the call.
const std::string kNoText;

const std::vector<std::string> kNoButtons;

}  // namespace

AlertManager::AlertManager(Group& layer, Resources& resources, Trace& trace)
    : layer_(layer), resources_(resources), trace_(trace) {}

AlertManager::~AlertManager() {
    // The layer may have destroyed the dialog already; the alive token tells, and dialog_ may be
    // used only while it has not expired.
    if (!dialogAlive_.expired()) dialog_->removeSelf();
}

void AlertManager::setFonts(std::string regular, std::string bold) {
    // Fonts are read when a dialog is built, so alerts still waiting take the new ones.
    font_ = std::move(regular);
    boldFont_ = std::move(bold);
}

void AlertManager::show(std::string title, std::string message, std::vector<std::string> buttons,
                        AlertCallback onAnswer) {
    if (buttons.empty()) buttons.emplace_back("OK");
    // Only the first two buttons are kept, as the layout is a single row.
    if (buttons.size() > 2) buttons.resize(2);
    auto request = std::make_unique<Request>(
        Request{std::move(title), std::move(message), std::move(buttons), std::move(onAnswer)});
    if (isOpen()) {
        waiting_.push_back(std::move(request));
    } else {
        open(std::move(request));
    }
}

bool AlertManager::isOpen() const {
    // Still true between a choice and its callback, so a new alert queues instead of overtaking
    // the pending answer, and handleKey() goes on swallowing keys.
    return current_ || !waiting_.empty() || !chosen_.empty() || !ready_.empty();
}

void AlertManager::open(std::unique_ptr<Request> request) {
    // Needs the previous dialog closed: build() overwrites dialog_, and an older dialog would stay
    // in the layer with nothing left to remove it.
    current_ = std::move(request);
    trace_.write("alert", {{"title", current_->title},
                           {"message", current_->message},
                           {"buttons", current_->buttons}});
    build(*current_);
}

void AlertManager::build(const Request& request) {
    Group& dialog = layer_.add<Group>();
    dialog_ = &dialog;
    dialogAlive_ = dialog.alive();
    pressed_ = 0;
    focused_ = 1;
    ++opened_;
    buttonShapes_.clear();

    Rect& dim = dialog.add<Rect>(kDimSize, kDimSize);
    dim.setPosition(kCentreX, kCentreY);
    dim.setFillColor(Color::black());
    dim.setAlpha(kDimAlpha);
    // The modal part: every touch that misses the buttons ends here.
    dim.setTouchHandler([](const TouchEvent&) { return true; });

    // The height stays 0 until the texts exist, since it depends on their measured heights.
    RoundedRect& panel = dialog.add<RoundedRect>(kPanelWidth, 0, kPanelRadius);
    panel.setFillColor(Color::white());

    auto addText = [&](const std::string& text, const std::string& font, float size, Color color,
                       bool bold = false) -> Text* {
        // An empty text makes no object, so callers must check for null; its height and the title
        // gap then count as 0.
        if (text.empty()) return nullptr;
        Text& t = dialog.add<Text>(resources_, text,
                                   TextStyle{font, size, TextAlign::Center, kInnerWidth, bold});
        t.setColor(color);
        return &t;
    };
    // Without a bold font of its own the title takes the system font's bold face.
    Text* title = addText(request.title, boldFont_, kTitleSize, Color::black(), boldFont_.empty());
    Text* message = addText(request.message, font_, kMessageSize, kMessageColor);

    const float titleHeight = title ? title->height() : 0;
    const float messageHeight = message ? message->height() : 0;
    const float gap = title && message ? kTitleGap : 0;
    // With a title 40 high and a message 70 high: 36 + 40 + 14 + 70 + 32 + 76 + 28 = 296, so the
    // top is at 480 - 148 = 332.
    const float height =
        kPadTop + titleHeight + gap + messageHeight + kButtonGap + kButtonHeight + kPadBottom;
    const float top = kCentreY - height / 2;
    panel.setSize(kPanelWidth, height);
    panel.setPosition(kCentreX, kCentreY);
    if (title) title->setPosition(kCentreX, top + kPadTop + titleHeight / 2);
    if (message)
        message->setPosition(kCentreX, top + kPadTop + titleHeight + gap + messageHeight / 2);

    const int count = static_cast<int>(request.buttons.size());
    // Two buttons get (480 - 16) / 2 = 232 each, centred at x 196 and 444; a single one gets the
    // full 480, centred at 320.
    const float buttonWidth = (kInnerWidth - kButtonSpacing * (count - 1)) / count;
    const float buttonY = top + height - kPadBottom - kButtonHeight / 2;
    for (int i = 0; i < count; ++i) {
        const float x =
            kCentreX - kInnerWidth / 2 + buttonWidth / 2 + i * (buttonWidth + kButtonSpacing);
        RoundedRect& shape = dialog.add<RoundedRect>(buttonWidth, kButtonHeight, kButtonRadius);
        shape.setPosition(x, buttonY);
        shape.setFillColor(kButtonColor);
        buttonShapes_.push_back(&shape);
        const int number = i + 1;
        shape.setTouchHandler([this, number, &shape](const TouchEvent& e) {
            const bool over = shape.hitTest({e.x, e.y});
            switch (e.phase) {
                case TouchPhase::Began:
                    pressed_ = number;
                    break;
                case TouchPhase::Moved:
                    break;
                case TouchPhase::Ended:
                    // A tap counts only when it began on this same button and ends over it;
                    // sliding off before release cancels it.
                    if (pressed_ == number && over) {
                        choose(number);
                        // Return at once: choose() has closed the dialog this shape belongs to, so
                        // it must not be recoloured.
                        return true;
                    }
                    pressed_ = 0;
                    break;
                case TouchPhase::Cancelled:
                    pressed_ = 0;
                    break;
            }
            shape.setFillColor(pressed_ == number && over ? kButtonPressedColor : kButtonColor);
            return true;
        });
        Text* label = addText(request.buttons[static_cast<std::size_t>(i)], font_, kLabelSize,
                              Color::white());
        if (label) {
            // addText() wraps at the panel's inner width; a label has to wrap within its button,
            // at 220 when there are two.
            label->setStyle(TextStyle{font_, kLabelSize, TextAlign::Center, buttonWidth - 12});
            label->setPosition(x, buttonY);
        }
    }
}

void AlertManager::close() {
    // Deferred by the display tree when this runs inside the button's own touch handler.
    if (!dialogAlive_.expired()) dialog_->removeSelf();
    dialog_ = nullptr;
    dialogAlive_.reset();
    // A finger still down when a key answers the alert can then no longer choose on release.
    pressed_ = 0;
    buttonShapes_.clear();
}

void AlertManager::choose(int button) {
    // Requires a current alert. The callback is moved out before the request is destroyed, and
    // runs later from deliverAnswers(), not inside the input handler.
    chosen_.push_back({std::move(current_->onAnswer), button});
    current_.reset();
    close();
}

bool AlertManager::answer(int button) {
    if (!current_ || button < 1 || button > static_cast<int>(current_->buttons.size())) {
        return false;
    }
    choose(button);
    return true;
}

bool AlertManager::handleKey(const KeyEvent& event, bool moveFocus) {
    // Window keys (full screen, capture) are not the game's: they pass.
    if (event.name == "f11" || event.name == "f12") return false;
    if (!isOpen()) return false;
    const int count = static_cast<int>(buttonShapes_.size());
    // Key releases, and keys pressed while an answer is pending, are swallowed without effect.
    if (!current_ || count == 0 || event.phase != KeyPhase::Down) return true;
    const std::string& n = event.name;
    if (n == "enter" || n == "space") {
        choose(std::clamp(focused_, 1, count));
    } else if (!moveFocus) {
        return true;
    } else if (n == "right" || n == "down" || (n == "tab" && !event.shift)) {
        focused_ = focused_ % count + 1;
    } else if (n == "left" || n == "up" || n == "tab") {
        // Steps back with wrap-around in 1..count: with two buttons, 1 gives (1 + 0) % 2 + 1 = 2,
        // and 2 gives 1. Tab lands here only with shift.
        focused_ = (focused_ + count - 2) % count + 1;
    }
    return true;
}

const DisplayObject* AlertManager::focusedButton() const {
    if (!current_ || dialogAlive_.expired() || buttonShapes_.empty()) return nullptr;
    return buttonShapes_[static_cast<std::size_t>(
        std::clamp(focused_, 1, static_cast<int>(buttonShapes_.size())) - 1)];
}

const std::string& AlertManager::focusedLabel() const {
    if (!focusedButton()) return kNoText;
    return current_->buttons[static_cast<std::size_t>(focused_ - 1)];
}

float AlertManager::buttonRadius() {
    return kButtonRadius;
}

void AlertManager::deliverAnswers() {
    // Both lists move on before any callback runs, so a callback that calls show() or answer()
    // cannot alter the list being walked.
    std::vector<Answer> due = std::move(ready_);
    ready_ = std::move(chosen_);
    chosen_.clear();
    for (Answer& a : due) {
        if (a.onAnswer) a.onAnswer(a.button);
    }
    // Callbacks may have shown alerts: they wait behind those already waiting.
    if (!current_ && ready_.empty() && chosen_.empty() && !waiting_.empty()) {
        // Reached only with no alert open and no answer pending, so an alert opened directly by a
        // callback is not covered by a queued one.
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        open(std::move(next));
    }
}

const std::string& AlertManager::title() const {
    // Empty once a button is chosen, even while isOpen() still reports true.
    return current_ ? current_->title : kNoText;
}
const std::string& AlertManager::message() const {
    return current_ ? current_->message : kNoText;
}
const std::vector<std::string>& AlertManager::buttons() const {
    return current_ ? current_->buttons : kNoButtons;
}

}  // namespace engine
