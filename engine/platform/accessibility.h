#pragma once

#include <functional>
#include <string>

namespace engine {

class Trace;

enum class Politeness { Polite, Assertive };

// What a screen reader should hear: the screen's name, the label of the focused button and
// announcements (polite ones wait for the reader to finish, assertive ones interrupt). The
// page keeps them in live regions beside the canvas (web/a11y.js); a run traced with
// --accessibility writes them as `a11y` lines. Repeats of the screen or focus already
// published are dropped; an announcement is published every time.
class Accessibility {
public:
    Accessibility(Trace& trace, bool traced);

    void screen(const std::string& name);
    void focus(const std::string& label);
    void announce(const std::string& text, Politeness politeness = Politeness::Polite);

    const std::string& screenName() const { return screen_; }
    const std::string& focusLabel() const { return focus_; }
    const std::string& lastAnnouncement() const { return last_; }

    // Told every piece of news as it is published (kind as in the trace), e.g. the desktop's
    // speech; empty: none.
    using Listener = std::function<void(const char* kind, const std::string& text)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void publish(const char* kind, const std::string& text);

    Trace& trace_;
    bool traced_;
    std::string screen_;
    std::string focus_;
    std::string last_;
    Listener listener_;
};

}  // namespace engine
