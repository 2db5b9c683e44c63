/*
 * Drops repeated or empty accessibility news, remembers the rest, then sends it through one
 * publish step to the trace, the page and the listener.
 */
#include "engine/platform/accessibility.h"

#include "engine/automation/trace.h"
#include "engine/platform/browser.h"

namespace engine {

Accessibility::Accessibility(Trace& trace, bool traced) : trace_(trace), traced_(traced) {}

void Accessibility::screen(const std::string& name) {
    if (name == screen_) return;
    screen_ = name;
    // A new screen: its first focus is news even when it has the last one's label.
    focus_.clear();
    publish("screen", name);
}

void Accessibility::focus(const std::string& label) {
    // An empty label passes after a real one, so "Play", "", "Play" publishes three times.
    if (label == focus_) return;
    focus_ = label;
    publish("focus", label);
}

void Accessibility::announce(const std::string& text, Politeness politeness) {
    // Returns before last_ changes, so the previous announcement stays readable.
    if (text.empty()) return;
    last_ = text;
    publish(politeness == Politeness::Assertive ? "assertive" : "polite", text);
}

void Accessibility::publish(const char* kind, const std::string& text) {
    if (traced_) trace_.write("a11y", {{"kind", kind}, {"text", text}});
    browser::publishAccessible(kind, text);
    if (listener_) listener_(kind, text);
}

}  // namespace engine
