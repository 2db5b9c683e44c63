#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Trace;

// Something that says texts aloud. Calls come from the game's thread and never block it.
class Speaker {
public:
    virtual ~Speaker() = default;
    // Opens what the speaker needs (its library, its connection) without waiting for it,
    // so usable() soon tells the truth. Texts said before then wait for it.
    virtual void probe() {}
    // True once the speaker has reached its voice; false while it is still opening and once
    // it knows it cannot speak.
    virtual bool usable() const = 0;
    virtual void say(const std::string& text) = 0;
    // Stops what is being said and drops what waits.
    virtual void cancel() = 0;
    // The voice's language, a tag such as "pt-BR" or "fr".
    virtual void setLanguage(const std::string& tag) { (void)tag; }
};

// Says the accessible layer's news while the player has asked for it: screen names, focus
// labels and announcements, in turn; an assertive one (an alert) or a new screen cuts short
// what is being said, as the news before it is out of date.
class Speech {
public:
    explicit Speech(std::unique_ptr<Speaker> speaker = nullptr);
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Whether a Speak option can be offered here (after probe(), once the speaker answered).
    bool available() const { return speaker_ && speaker_->usable(); }
    bool enabled() const { return enabled_; }
    // Off also silences what is being said.
    void setEnabled(bool on);
    void setLanguage(const std::string& tag);
    // Once the first frame is on screen: nothing is opened before, so the start does not
    // wait for speech; news heard until then waits (the latest few).
    void prepare();
    // Asks the speaker to open now (the panel that offers the option needs to know).
    void probe();

    // One piece of news: kind is "screen", "focus", "polite" or "assertive".
    void hear(std::string_view kind, const std::string& text);

private:
    std::unique_ptr<Speaker> speaker_;
    bool enabled_ = false;
    bool prepared_ = false;
    std::string language_;
    std::vector<std::pair<std::string, std::string>> waiting_;
};

// speech-dispatcher through libspeechd, opened at run time; null where there is none (the
// browser build, where the page's screen reader reads the live regions).
std::unique_ptr<Speaker> makeSpeechDispatcher(const std::string& clientName);

// A speaker for scripted runs: it says nothing and writes `speech` trace lines instead.
std::unique_ptr<Speaker> makeTracedSpeaker(Trace& trace);

}  // namespace engine
