#include "engine/app.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/automation/screenshot.h"
#include "engine/automation/script.h"
#include "engine/display/image.h"
#include "engine/display/layout_check.h"
#include "engine/display/text.h"
#include "engine/log.h"
#include "engine/platform/browser.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_gamepad.h"
#include "engine/sdl/sdl_time.h"
#include "engine/sdl/sdl_video.h"

namespace engine {

namespace {

// With a script and no --frames, the run ends this many frames after the last command, so
// the effects of that command are seen (and traced) before the quit.
constexpr std::int64_t kFramesAfterScript = 10;
// How often the page's prefers-reduced-motion is read again: twice a second.
constexpr std::uint64_t kMotionPollFrames = 30;
// While minimised the loop only waits for window events, this long at a time.
constexpr int kSuspendedWaitMs = 100;

Clock makeClock(const AppOptions& options) {
    if (!options.virtualClock()) return Clock(std::make_unique<SdlTimeSource>());
    // Automated runs: the real time once, then only frames move the clock.
    const double start = options.clockEpoch ? static_cast<double>(*options.clockEpoch) * 1000.0
                                            : SdlTimeSource().wallMs();
    return Clock::makeVirtual(start);
}

constexpr const char* kWindowFile = "window.json";

// Full screen as the last windowed run left it; --fullscreen / --window win.
bool startFullscreen(const AppOptions& options, Files& files) {
    if (options.headless) return false;
    // Earlier builds kept the setting with the saves.
    const std::string& config = files.folder(Folder::Config);
    if (config != files.folder(Folder::Documents) && files.exists(Folder::Documents, kWindowFile))
        files.adopt(Folder::Config, kWindowFile,
                    files.folder(Folder::Documents) + "/" + kWindowFile);
    if (options.fullscreen) return *options.fullscreen;
    const auto stored = files.readJson(Folder::Config, kWindowFile);
    return stored && stored->is_object() && stored->value("fullscreen", false) == true;
}

OnlineMode onlineMode(const AppOptions& options) {
    if (!options.online) return OnlineMode::Detect;
    return *options.online ? OnlineMode::Online : OnlineMode::Offline;
}

// A player's window talks to speech-dispatcher; scripted and headless runs say nothing
// unless QUENDO_SPEECH=trace asks for trace lines in place of a voice (off: never).
std::unique_ptr<Speaker> makeSpeaker(Trace& trace, const AppOptions& options,
                                     const std::string& client) {
    const char* env = std::getenv("QUENDO_SPEECH");
    const std::string mode = env ? env : "";
    if (mode == "off") return nullptr;
    if (mode == "trace") return makeTracedSpeaker(trace);
    if (options.headless || !options.scriptPath.empty()) return nullptr;
    return makeSpeechDispatcher(client);
}

}  // namespace

class App::Backend {
public:
    Backend(const AppConfig& config, const AppOptions& options, const std::string& resources,
            bool fullscreen)
        : video({config.title, config.contentWidth, config.contentHeight, options.headless,
                 resources, config.windowIcon, UiFonts{config.uiFont, config.uiBoldFont},
                 fullscreen}),
          pacer(config.fps),
          // A run driven by a script takes only the pad its script attaches.
          gamepads(!options.headless && options.scriptPath.empty()) {}

    SdlVideo video;
    FramePacer pacer;
    SdlGamepads gamepads;
    bool opened = false;
};

class App::ScriptDriver : public ScriptHost {
public:
    ScriptDriver(App& app, std::vector<ScriptCommand> commands)
        : runner(std::move(commands)), app_(app) {}

    void scriptPress(float x, float y) override { app_.input().press(x, y); }
    void scriptMove(float x, float y) override { app_.input().move(x, y); }
    void scriptRelease(float x, float y) override { app_.input().release(x, y); }
    void scriptKeyDown(const std::string& name) override { app_.input().keyDown(name); }
    void scriptKeyUp(const std::string& name) override { app_.input().keyUp(name); }
    void scriptAnswer(int button) override {
        if (!app_.alerts().answer(button)) {
            logLine("script: answer " + std::to_string(button) + " found no such alert button");
        }
    }
    void scriptAd(const std::string& event) override {
        auto* fake = dynamic_cast<FakeVideoNetwork*>(&app_.videoAds());
        if (!fake || !fake->inject(event)) logLine("script: ad " + event + " found no ad on show");
    }
    void scriptShot(const std::string& file) override {
        shots.push_back(file);
        app_.captureScreen(file);
    }
    void scriptLayout() override { app_.layoutCheckDue_ = true; }
    void scriptPad(const std::string& what, bool down) override {
        SdlGamepads& pads = app_.backend_->gamepads;
        const bool ok = what == "attach"   ? pads.attachVirtual()
                        : what == "detach" ? pads.detachVirtual()
                                           : pads.setVirtualButton(what, down);
        if (!ok) logLine("script: pad " + what + " found no virtual pad");
    }
    void scriptPadStick(float x, float y) override {
        if (!app_.backend_->gamepads.setVirtualStick(x, y))
            logLine("script: pad stick found no virtual pad");
    }

    ScriptRunner runner;
    std::vector<std::string> shots;  // asked for by the script: one that fails ends the run

private:
    App& app_;
};

App::App(AppConfig config, AppOptions options)
    : config_(std::move(config)),
      options_(std::move(options)),
      resourcesDir_(options_.resourcesDir.empty() ? config_.defaultResources
                                                  : options_.resourcesDir),
      clock_(makeClock(options_)),
      files_(std::make_unique<Files>(
          config_.appFolder,
          FolderPaths{resourcesDir_, options_.documentsDir, options_.tempDir, options_.cacheDir})),
      backend_(std::make_unique<Backend>(config_, options_, resourcesDir_,
                                         startFullscreen(options_, *files_))) {
    // Every frame drawn whole, changed or not: the reference the skipped frames are held to.
    if (const char* all = std::getenv("QUENDO_FULL_REDRAW")) fullRedraw_ = *all && *all != '0';
    // The window goes on screen first; the sound device and GL start after it. Without one
    // start() fails, so the sound device is not even tried.
    const bool shown = backend_->video.showWindow();
    input_ = std::make_unique<Input>(clock_);
    net_ = std::make_unique<Net>(onlineMode(options_));
    device_ = std::make_unique<Device>(options_.platform, options_.launchNotification);
    urls_ = std::make_unique<UrlOpener>(trace_, options_.headless);
    notifications_ = std::make_unique<TracedNotifications>(trace_);
    ads_ = makeAdNetworks(trace_, options_.ads == "empty" ? AdFill::Empty : AdFill::Loaded);
    analytics_ = std::make_unique<TracedAnalytics>(trace_);
    if (device_->isIos()) {
        tracking_ = std::make_unique<RecordingTrackingPrompt>();
    } else {
        tracking_ = std::make_unique<DesktopTrackingPrompt>();
    }
    mixer_ = makeMixer(trace_, options_.headless || !shown);
    alerts_ = std::make_unique<AlertManager>(stage_.overlay(), resources(), trace_);
    accessibility_ = std::make_unique<Accessibility>(trace_, options_.accessibility);
    speech_ = std::make_unique<Speech>(makeSpeaker(trace_, options_, config_.title));
    accessibility_->setListener(
        [this](const char* kind, const std::string& text) { speech_->hear(kind, text); });
    stage_.setContentArea(static_cast<float>(config_.contentWidth),
                          static_cast<float>(config_.contentHeight));
    scenes_ = std::make_unique<SceneManager>(stage_.sceneLayer(), trace_);
    scenes_->setServices({this, input_.get(), alerts_.get(), accessibility_.get()});
    focus_ = std::make_unique<FocusNavigator>(stage_.overlay(), stage_, *scenes_, *alerts_, *input_,
                                              *accessibility_);
    // Leaving a screen stops every timer and tween of the game, as the game relies on, and
    // takes its bursts with it.
    scenes_->setDestroyHook([this](const std::string&) {
        timers_.cancelAll();
        tweens_.cancelAll();
        stage_.effects().clear();
    });
    scenes_->setSnapshotter([this](Group& view) -> std::unique_ptr<DisplayObject> {
        if (!backend_->opened || !drawEnabled_) return nullptr;
        const auto w = static_cast<float>(config_.contentWidth);
        const auto h = static_cast<float>(config_.contentHeight);
        std::unique_ptr<Texture> picture = backend_->video.snapshot(view, clock_.runningMs(), w, h);
        if (!picture) return nullptr;
        return std::make_unique<Snapshot>(std::move(picture), w, h);
    });
    input_->setKeyGate([this](const KeyEvent& e) {
        return alerts_->isOpen() && alerts_->handleKey(e, focus_->ringShown());
    });
    input_->setScreenTouchBlock([this] { return alerts_->isOpen(); });
    input_->setUnhandledKeyHandler([this](const KeyEvent& e) {
        if (focus_->handleKey(e)) return;
        if (e.phase == KeyPhase::Down && e.name == "f11") toggleFullscreen();
    });
}

App::~App() {
    // Scenes go first: their destroy hooks may still use any service.
    scenes_.reset();
}

Resources& App::resources() {
    return backend_->video.resources();
}

bool App::start() {
    if (started_) return true;
    std::string error;
    if (!createOptionFolders(options_, error)) {
        logLine(error);
        exitStatus_ = 2;
        return false;
    }
    if (!options_.tracePath.empty() && !trace_.open(options_.tracePath)) {
        logLine("cannot write the trace " + options_.tracePath + ": " + trace_.failure());
        exitStatus_ = 2;
        return false;
    }
    if (!options_.scriptPath.empty()) {
        std::string text;
        if (!readScriptFile(options_.scriptPath, text, error)) {
            logLine(error);
            exitStatus_ = 2;
            return false;
        }
        ScriptParse parsed = parseScript(text);
        if (!parsed.ok()) {
            logLine(options_.scriptPath + ": " + parsed.error);
            exitStatus_ = 2;
            return false;
        }
        script_ = std::make_unique<ScriptDriver>(*this, std::move(parsed.commands));
    }
    backend_->opened = backend_->video.open();
    if (!backend_->opened) {
        exitStatus_ = 1;
        return false;
    }
    readSystemMotion();
    started_ = true;
    return true;
}

int App::gamepads() const {
    return backend_->gamepads.connected();
}

void App::setReducedMotion(bool on) {
    const bool was = reducedMotion();
    reducedMotionSetting_ = on;
    traceMotion(was);
}

namespace {

void markTexts(DisplayObject& o) {
    if (o.isGroup()) {
        auto& g = static_cast<Group&>(o);
        for (int i = 0; i < g.numChildren(); ++i) markTexts(g.child(i));
    } else if (dynamic_cast<Text*>(&o)) {
        o.markChanged();
    }
}

}  // namespace

void App::setHighContrast(bool on) {
    if (highContrast_ == on) return;
    highContrast_ = on;
    resources().setHighContrastText(on);
    markTexts(stage_);  // every text is drawn anew, on its plate or without it
    if (options_.accessibility) trace_.write("highContrast", {{"on", on}});
}

void App::readSystemMotion() {
    const bool was = reducedMotion();
    systemReducedMotion_ = browser::prefersReducedMotion();
    traceMotion(was);
}

void App::traceMotion(bool was) {
    scenes_->setReducedMotion(reducedMotion());
    resources().setReducedMotion(reducedMotion());
    if (options_.accessibility && reducedMotion() != was)
        trace_.write("reducedMotion", {{"on", reducedMotion()}});
}

VideoEvents App::videoEvents() {
    return {[this] { quit(0); },
            [this] {
                clock_.suspend();
                mixer_->pauseAll();
            },
            [this] {
                if (!clock_.suspended()) return;
                clock_.resume();
                mixer_->resumeAll();
            }};
}

int App::run() {
#ifdef __EMSCRIPTEN__
    return runInBrowser();
#endif
    if (!started_ && !start()) return exitStatus_;
    traceWindow();
    // An option asked for a state the next run should keep too.
    if (options_.fullscreen) rememberFullscreen();
    if (options_.frames && *options_.frames == 0) quit(0);
    const VideoEvents events = videoEvents();
    while (!quitting_) {
        if (clock_.suspended()) {
            // A phone app in the background: no frames, no time, only window events.
            backend_->video.waitEvent(kSuspendedWaitMs);
            pollInput(events);
            continue;
        }
        pollInput(events);
        runFrame();
        if (!options_.headless) backend_->pacer.waitForNextFrame();
    }
    if (trace_.failed()) exitStatus_ = 2;  // the last line (quit) may be the one lost
    return exitStatus_;
}

void App::pollInput(const VideoEvents& events) {
    backend_->video.poll(*input_, events);
    backend_->gamepads.poll(*input_, clock_.runningMs());
}

void App::runFrame() {
    SdlTimeSource time;  // a measurement of the frame's cost, not game time
    const double started = options_.frameTimes ? time.monotonicMs() : 0;
    const double startedCpu = options_.frameTimes ? SdlTimeSource::threadCpuMs() : 0;
    trace_.setFrame(frame_);
    if (frame_ > 0) clock_.advanceFrame();
    const double now = clock_.runningMs();
    timers_.setNow(now);
    tweens_.setNow(now);

    // The page's setting may change while the game runs (nothing else reports it).
    if (frame_ % kMotionPollFrames == 0) readSystemMotion();
    if (script_) script_->runner.step(*script_);
    input_->deliver(stage_);
    timers_.update(now);
    tweens_.update(now);
    runFrameListeners();

    net_->poll(now);
    alerts_->deliverAnswers();
    tracking_->poll();
    ads_.banner->poll();
    ads_.video->poll();
    mixer_->update(now);

    scenes_->update(frame_ > 0 ? clock_.frameDeltaMs() : 0);
    focus_->update();
    draw();
    // Speech opens nothing before the first picture is up.
    if (frame_ == 0) speech_->prepare();
    if (layoutCheckDue_) traceLayout();
    if (options_.frameTimes) {
        // Wall time, and the processor time of the loop's thread: the frame's own cost
        // even on a machine busy with other work.
        trace_.write("frameTime", {{"ms", time.monotonicMs() - started},
                                   {"cpuMs", SdlTimeSource::threadCpuMs() - startedCpu},
                                   {"drawnPixels", drawnPixels_}});
    }

    if (trace_.failed() && exitStatus_ != 2) {
        logLine("cannot write the trace " + options_.tracePath + ": " + trace_.failure());
        failRun();
    }
    if (options_.frames && static_cast<std::int64_t>(frame_) + 1 >= *options_.frames) quit(0);
    if (script_ && script_->runner.finished() && !options_.frames) {
        if (framesAfterScript_ < 0) framesAfterScript_ = kFramesAfterScript;
        if (framesAfterScript_-- == 0) quit(0);
    }
    ++frame_;
}

void App::draw() {
    if (!backend_->opened || !drawEnabled_) return;
    SdlVideo& video = backend_->video;
    const bool exposed = video.takeExposed();
    const bool changed = stage_.takeChanged() || exposed || fullRedraw_;
    drawnPixels_ = 0;
    if (changed && !video.presentable()) {
        stage_.markChanged();  // drawn once the window shows again
    } else if (changed) {
        SdlTimeSource time;  // the draw cost is a measurement, not game time
        const double t0 = time.monotonicMs();
        if (video.draw(stage_, clock_.runningMs(), exposed || fullRedraw_)) stage_.markChanged();
        drawnPixels_ = video.lastDirtyPixels();
        lastDrawMs_ = time.monotonicMs() - t0;
        ++framesDrawn_;
    }
    auto shots = std::move(pendingShots_);
    pendingShots_.clear();
    for (const std::string& path : shots) {
        const bool ok = backend_->video.capture(stage_, clock_.runningMs(), path);
        if (ok && std::erase(downloads_, path) > 0) browser::offerDownload(path);
        // The capture logged why; a test that asked for the picture must not pass without it.
        if (script_ && std::erase(script_->shots, path) > 0 && !ok) failRun();
    }
}

void App::traceLayout() {
    layoutCheckDue_ = false;
    const LayoutReport report = checkLayout(stage_, static_cast<float>(config_.contentWidth),
                                            static_cast<float>(config_.contentHeight));
    nlohmann::json faults = nlohmann::json::array();
    for (const LayoutFault& f : report.faults) {
        faults.push_back({{"kind", f.kind},
                          {"text", f.text},
                          {"other", f.other},
                          {"box",
                           {std::lround(f.bounds.xMin), std::lround(f.bounds.yMin),
                            std::lround(f.bounds.xMax), std::lround(f.bounds.yMax)}}});
    }
    // Positions to a tenth of a pixel, colours as 0 to 255.
    auto tenth = [](float v) { return std::round(v * 10) / 10; };
    nlohmann::json placed = nlohmann::json::array();
    for (const LayoutText& t : report.placed) {
        nlohmann::json one{
            {"at", {tenth(t.at.x), tenth(t.at.y)}},
            {"size", t.size},
            {"color", {std::lround(t.r * 255), std::lround(t.g * 255), std::lround(t.b * 255)}}};
        if (!t.fit.empty())
            one["fit"] = {tenth(t.fit.xMin), tenth(t.fit.yMin), tenth(t.fit.xMax),
                          tenth(t.fit.yMax)};
        one["ink"] = {tenth(t.ink.xMin), tenth(t.ink.yMin), tenth(t.ink.xMax), tenth(t.ink.yMax)};
        placed.push_back(std::move(one));
    }
    trace_.write("layout", {{"texts", report.texts}, {"placed", placed}, {"faults", faults}});
}

void App::failRun() {
    quit(2);
    exitStatus_ = 2;  // also when a quit was already under way
}

void App::quit(int status) {
    if (quitting_) return;
    quitting_ = true;
    exitStatus_ = status;
    trace_.write("quit");
}

int App::addFrameListener(FrameListener listener) {
    frameListeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void App::removeFrameListener(int id) {
    for (auto& l : frameListeners_) {
        if (l.id == id) l.removed = true;
    }
    if (!walkingListeners_) std::erase_if(frameListeners_, [](const auto& l) { return l.removed; });
}

std::size_t App::frameListenerCount() const {
    std::size_t n = 0;
    for (const auto& l : frameListeners_) n += l.removed ? 0 : 1;
    return n;
}

void App::runFrameListeners() {
    const FrameEvent event{frame_, clock_.runningMs(), frame_ > 0 ? clock_.frameDeltaMs() : 0};
    walkingListeners_ = true;
    // Listeners added during the walk start on the next frame.
    const std::size_t count = frameListeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (frameListeners_[i].removed) continue;
        FrameListener call = frameListeners_[i].call;  // it may remove itself
        call(event);
    }
    walkingListeners_ = false;
    std::erase_if(frameListeners_, [](const auto& l) { return l.removed; });
}

const Letterbox& App::letterbox() const {
    return backend_->video.letterbox();
}

void App::toggleFullscreen() {
    if (options_.headless) return;
    backend_->video.toggleFullscreen();
    rememberFullscreen();
    traceWindow();
}

bool App::fullscreen() const {
    return backend_->video.fullscreen();
}

void App::rememberFullscreen() {
    if (options_.headless) return;
    const bool on = backend_->video.fullscreen();
    const auto stored = files_->readJson(Folder::Config, kWindowFile);
    if (stored && stored->is_object() && stored->value("fullscreen", !on) == on) return;
    files_->writeAtomic(Folder::Config, kWindowFile, nlohmann::json{{"fullscreen", on}}.dump());
}

void App::traceWindow() {
    if (options_.headless) return;
    const SdlVideo::Size size = backend_->video.windowSize();
    trace_.write("window", {{"fullscreen", backend_->video.fullscreen()},
                            {"width", size.width},
                            {"height", size.height},
                            {"pixelWidth", size.pixelWidth},
                            {"pixelHeight", size.pixelHeight}});
}

bool App::showErrorBox(const std::string& message) {
    // A script cannot press the system's box: a scripted run gets the game's own alert, which
    // the script answers and the trace records.
    if (!options_.scriptPath.empty()) return false;
    return backend_->video.showErrorBox(config_.title, message);
}

void App::captureScreen(const std::string& path) {
    pendingShots_.push_back(path);
}

std::string App::captureToPictures(const std::string& prefix) {
    const std::string path = captureFileName(picturesFolder(), prefix, clock_.wallSeconds());
#ifdef __EMSCRIPTEN__
    downloads_.push_back(path);
#endif
    captureScreen(path);
    return path;
}

std::size_t App::textureBytes() {
    return resources().textureBytes();
}

int App::lastDrawCalls() const {
    return backend_->video.lastDrawCalls();
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: the page calls one turn per animation frame. Headless runs
// (tests) turn as fast as the page lets them, as the desktop's headless loop does.
namespace {

struct BrowserLoop {
    App* app = nullptr;
    VideoEvents events;
    bool first = true;
};

}  // namespace

int App::runInBrowser() {
    if (!started_ && !start()) {
        browser::reportExit(exitStatus_);
        return exitStatus_;
    }
    if (options_.frames && *options_.frames == 0) quit(0);
    // Lives as long as the page: main() never returns once the browser runs the loop.
    static BrowserLoop loop;
    loop.app = this;
    loop.events = videoEvents();
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto& turn = *static_cast<BrowserLoop*>(arg);
            App& app = *turn.app;
            if (turn.first) {
                turn.first = false;
                if (app.options_.headless)
                    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
            }
            if (!app.quitting_) {
                app.pollInput(turn.events);
                // The page's setting may change while the game runs.
                if (app.frame_ % 30 == 0) app.readSystemMotion();
                // A tab in the background: no frames and no time, as a minimised window.
                if (!app.clock_.suspended()) app.runFrame();
            }
            if (app.quitting_) {
                emscripten_cancel_main_loop();
                app.mixer_->pauseAll();
                browser::reportExit(app.exitStatus_);
            }
        },
        &loop, 0, true);
    return exitStatus_;  // not reached: the browser keeps main()'s frame alive
}

#endif

}  // namespace engine
