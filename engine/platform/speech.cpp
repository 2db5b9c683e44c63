/*
 * Passes the accessible layer's news to a Speaker, and supplies one speaker that writes trace
 * lines and one that drives speech-dispatcher. Speech holds the switch, the language and the early
 * news; prepare() hands these on, and from then on hear() speaks directly. The dispatcher speaker
 * turns calls into jobs on a queue, which a worker thread takes in order and sends through
 * libspeechd. The queue and the stop flag are shared between the two threads under one mutex,
 * which is never held during a library call.
 */
#include "engine/platform/speech.h"

#include "engine/automation/trace.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <type_traits>
#endif

#include <utility>

namespace engine {

namespace {

constexpr std::size_t kWaitingNews = 8;

}  // namespace

Speech::Speech(std::unique_ptr<Speaker> speaker) : speaker_(std::move(speaker)) {}

Speech::~Speech() = default;

// The switch is recorded even without a speaker, so enabled() still answers. Turning off also
// empties waiting_, or prepare() would later say news from before the switch. Turning on before
// prepare() opens nothing; prepare() does the probe then.
void Speech::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!speaker_) return;
    if (!on) {
        waiting_.clear();
        speaker_->cancel();
    } else if (prepared_) {
        speaker_->probe();
    }
}

// Before prepare() the tag is only remembered, and prepare() passes on the latest one.
void Speech::setLanguage(const std::string& tag) {
    if (tag == language_) return;
    language_ = tag;
    if (speaker_ && prepared_) speaker_->setLanguage(tag);
}

// Works once; later calls return at once. The language goes first so that the news held back is
// spoken in it. prepared_ must be true before the replay, or hear() would put each text back into
// waiting_.
void Speech::prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (!speaker_) return;
    if (!language_.empty()) speaker_->setLanguage(language_);
    if (enabled_) speaker_->probe();
    // Moved to a local because hear() works on waiting_ itself; the clear() gives the moved-from
    // vector a known state. The replay keeps hear()'s rules: of "focus" A, "screen" B, "focus" C,
    // the cancel before B drops or cuts short A.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& [kind, text] : waiting) hear(kind, text);
}

void Speech::probe() {
    if (speaker_) speaker_->probe();
}

// Empty text returns before the cancel, so an empty alert does not silence anything.
void Speech::hear(std::string_view kind, const std::string& text) {
    if (!enabled_ || !speaker_ || text.empty()) return;
    if (!prepared_) {
        // The oldest goes first: with 8 waiting, a ninth pushes out the first and the count stays
        // 8.
        if (waiting_.size() == kWaitingNews) waiting_.erase(waiting_.begin());
        waiting_.emplace_back(std::string(kind), text);
        return;
    }
    // "focus" and "polite" news queue behind what is being said.
    if (kind == "assertive" || kind == "screen") speaker_->cancel();
    speaker_->say(text);
}

namespace {

// Usable from the start, since there is nothing to open. The trace is held by reference and must
// outlive the speaker.
class TracedSpeaker : public Speaker {
public:
    explicit TracedSpeaker(Trace& trace) : trace_(trace) {}
    bool usable() const override { return true; }
    void say(const std::string& text) override { trace_.write("speech", {{"say", text}}); }
    void cancel() override { trace_.write("speech", {{"cancel", true}}); }
    void setLanguage(const std::string& tag) override {
        trace_.write("speech", {{"language", tag}});
    }

private:
    Trace& trace_;
};

}  // namespace

std::unique_ptr<Speaker> makeTracedSpeaker(Trace& trace) {
    return std::make_unique<TracedSpeaker>(trace);
}

#ifdef __EMSCRIPTEN__

// With a null speaker, Speech keeps its switch and language, reports available() as false and
// drops all news.
std::unique_ptr<Speaker> makeSpeechDispatcher(const std::string&) {
    return nullptr;
}

#else

namespace {

// libspeechd's C interface, declared here so the game builds without its header: the few
// calls it makes, with the values of the library's enums it passes.
struct SPDConnection;
constexpr int kModeSingle = 0;    // SPD_MODE_SINGLE
constexpr int kPriorityText = 3;  // SPD_TEXT
using SpdOpen2 = SPDConnection* (*)(const char* client, const char* connection, const char* user,
                                    int mode, void* address, int autospawn, char** error);
using SpdSay = int (*)(SPDConnection*, int priority, const char* text);
using SpdCancel = int (*)(SPDConnection*);
using SpdClose = void (*)(SPDConnection*);
using SpdSetLanguage = int (*)(SPDConnection*, const char* language);

// The library's entry points, null until open() fills them; call them only after it has returned
// true.
struct SpeechdApi {
    SpdOpen2 open2 = nullptr;
    SpdSay say = nullptr;
    SpdCancel cancel = nullptr;
    SpdClose close = nullptr;
    SpdSetLanguage setLanguage = nullptr;

    bool open() {
        // Never closed: the library starts threads of its own.
        void* library = ::dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        bool all = true;
        // Stores one symbol with the type of the pointer it fills. A single missing symbol makes
        // all false for good, so a library with only some of the five calls is refused.
        auto get = [&](auto& fn, const char* symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)> >(::dlsym(library, symbol));
            all = all && fn != nullptr;
        };
        get(open2, "spd_open2");
        get(say, "spd_say");
        get(cancel, "spd_cancel");
        get(close, "spd_close");
        get(setLanguage, "spd_set_language");
        return all;
    }
};

// The library and its connection live on a thread of their own: opening the connection may
// start the speech-dispatcher daemon, which takes a while, and the game's frames must not
// wait for that or for a reply.
class DispatcherSpeaker : public Speaker {
public:
    explicit DispatcherSpeaker(std::string client) : client_(std::move(client)) {}

    // stop_ is set under the lock so the worker cannot miss it between its test and its sleep. The
    // join also waits for an opening still under way; jobs left in the queue are not said. Without
    // a start() there is no thread to join.
    ~DispatcherSpeaker() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (worker_.joinable()) worker_.join();
    }

    void probe() override { start(); }
    bool usable() const override { return state_.load() == State::Connected; }

    void say(const std::string& text) override { push({Job::Say, text}); }

    // Takes out unsaid texts but keeps language changes: Say A, Language fr, Say B becomes
    // Language fr, Cancel. Unlike push(), it does not start the worker.
    void cancel() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_.load() == State::Failed) return;
        std::erase_if(jobs_, [](const Job& j) { return j.kind == Job::Say; });
        jobs_.push_back({Job::Cancel, {}});
        wake_.notify_one();
    }

    void setLanguage(const std::string& tag) override { push({Job::Language, tag}); }

private:
    // Moves one way, from Idle through Opening to Connected or Failed. Failed is final, as start()
    // acts only on Idle.
    enum class State { Idle, Opening, Connected, Failed };
    struct Job {
        enum Kind { Say, Cancel, Language } kind;
        std::string text;
    };

    // The test and the change to Opening share one lock, so repeated calls cannot create a second
    // thread.
    void start() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_.load() != State::Idle) return;
        state_ = State::Opening;
        worker_ = std::thread([this] { run(); });
    }

    // start() takes the same mutex, which is not recursive, so it must return before the lock
    // here. Jobs pushed during Opening wait for the connection.
    void push(Job job) {
        start();
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_.load() == State::Failed) return;
        jobs_.push_back(std::move(job));
        wake_.notify_one();
    }

    void fail(const char* why) {
        std::fprintf(stderr, "speech: %s; Speak is not offered\n", why);
        // State and queue change under one lock, so push() cannot add a job after the clear.
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = State::Failed;
        jobs_.clear();
    }

    void run() {
        SpeechdApi api;
        if (!api.open()) return fail("libspeechd.so.2 cannot be opened");
        char* error = nullptr;
        // Runs without the mutex, so the game's thread can go on queueing jobs while this blocks.
        SPDConnection* connection =
            api.open2(client_.c_str(), "main", nullptr, kModeSingle, nullptr, 1, &error);
        if (!connection) {
            std::free(error);
            return fail("speech-dispatcher cannot be reached");
        }
        std::free(error);
        state_ = State::Connected;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // The condition is tested before sleeping, so jobs queued while the connection opened
            // are taken at once.
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) break;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            // The job has been moved out, so the queue may change during the library call and
            // say() or cancel() need not wait for it.
            lock.unlock();
            switch (job.kind) {
                case Job::Say:
                    api.say(connection, kPriorityText, job.text.c_str());
                    break;
                case Job::Cancel:
                    api.cancel(connection);
                    break;
                case Job::Language:
                    api.setLanguage(connection, job.text.c_str());
                    break;
            }
            lock.lock();
        }
        lock.unlock();
        api.close(connection);
    }

    std::string client_;
    std::atomic<State> state_{State::Idle};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace

// Building the speaker opens nothing; the first probe, text or language change does.
std::unique_ptr<Speaker> makeSpeechDispatcher(const std::string& clientName) {
    return std::make_unique<DispatcherSpeaker>(clientName);
}

#endif

}  // namespace engine
