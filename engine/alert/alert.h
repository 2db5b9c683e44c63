#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/color.h"
#include "engine/input/events.h"

namespace engine {

class DisplayObject;
class Group;
class Resources;
class Trace;

// Gets the number of the chosen button, from 1.
using AlertCallback = std::function<void(int button)>;

// Modal alert dialogs drawn by the engine: the screen dimmed, a white rounded panel in the
// middle with the title in bold, the wrapped message and one or two buttons side by side.
// Touches never reach what is under it. A chosen button closes the dialog at once; its
// callback is delivered by deliverAnswers() on a later frame, never inside the touch. Alerts
// shown while one is open wait in turn; the next opens when the previous answer has been
// delivered. Timers and tweens go on while a dialog is open. The back key does nothing while
// a dialog is open (it is consumed and the dialog stays). Keys move a focus between the
// buttons (the arrows, Tab) and press the focused one (Enter, Space); the first button has
// it when the dialog opens.
class AlertManager {
public:
    // `layer` is the group the dialogs are drawn into (the stage's overlay); each dialog is
    // one child group of it, on top when it opens.
    AlertManager(Group& layer, Resources& resources, Trace& trace);
    ~AlertManager();
    AlertManager(const AlertManager&) = delete;
    AlertManager& operator=(const AlertManager&) = delete;

    // Font paths of the message and buttons, and of the title ("" = the system font; the
    // title's default is the system font's bold face when it is installed).
    void setFonts(std::string regular, std::string bold);

    // One or two button labels (more are cut to two; none gets "OK"). Writes the "alert"
    // trace line when the dialog opens, which may be later when another one is open.
    void show(std::string title, std::string message, std::vector<std::string> buttons,
              AlertCallback onAnswer = {});

    // A dialog is on screen, waiting in turn, or its answer is not delivered yet: the App
    // keeps screen-wide touch listeners and key listeners from running while this holds.
    bool isOpen() const;
    // A dialog is on screen (the script command `answer K` needs one).
    bool showing() const { return current_ != nullptr; }
    // The script command `answer K`: chooses button K (from 1) of the dialog on screen.
    // False when none is on screen or it has no button K.
    bool answer(int button);
    // Called by the App before any key listener while isOpen(); true = consumed. Every key
    // but f11 and f12 is consumed while a dialog is open. Without `moveFocus` (the ring is
    // not on screen yet) the arrows and Tab only show where the focus is.
    bool handleKey(const KeyEvent& event, bool moveFocus = true);
    // Called by the loop once a frame (the alert answers step): runs the callbacks of the
    // buttons chosen before the previous call, then opens the next waiting dialog.
    void deliverAnswers();

    // The focused button's shape and label while a dialog is on screen (null / "" otherwise),
    // and the rounding of its corners.
    const DisplayObject* focusedButton() const;
    const std::string& focusedLabel() const;
    static float buttonRadius();
    // Grows by one with every dialog that opens.
    int opened() const { return opened_; }

    // The dialog on screen, for tests and the developer overlay.
    const std::string& title() const;
    const std::string& message() const;
    const std::vector<std::string>& buttons() const;

private:
    struct Request {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        AlertCallback onAnswer;
    };
    struct Answer {
        AlertCallback onAnswer;
        int button;
    };

    void open(std::unique_ptr<Request> request);
    void build(const Request& request);
    void choose(int button);
    void close();

    Group& layer_;
    Resources& resources_;
    Trace& trace_;
    std::string font_;
    std::string boldFont_;
    Group* dialog_ = nullptr;  // owned by layer_; valid while dialogAlive_ has not expired
    std::weak_ptr<void> dialogAlive_;
    std::unique_ptr<Request> current_;
    std::deque<std::unique_ptr<Request>> waiting_;
    std::vector<Answer> chosen_;                // chosen since the last deliverAnswers()
    std::vector<Answer> ready_;                 // delivered by the next deliverAnswers()
    int pressed_ = 0;                           // button under a finger, from 1; 0 = none
    std::vector<DisplayObject*> buttonShapes_;  // of the dialog on screen, owned by it
    int focused_ = 1;                           // from 1
    int opened_ = 0;
};

}  // namespace engine
