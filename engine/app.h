#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/alert/alert.h"
#include "engine/audio/mixer.h"
#include "engine/automation/options.h"
#include "engine/automation/trace.h"
#include "engine/display/letterbox.h"
#include "engine/display/resources.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/platform/accessibility.h"
#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/net.h"
#include "engine/platform/notifications.h"
#include "engine/platform/speech.h"
#include "engine/platform/tracking.h"
#include "engine/platform/url.h"
#include "engine/scene/focus.h"
#include "engine/scene/scene.h"
#include "engine/time/clock.h"
#include "engine/time/frame.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

namespace engine {

struct VideoEvents;

// What the game fixes about itself; the command line cannot change these.
struct AppConfig {
    std::string title = "engine";
    int contentWidth = 640;  // logical screen
    int contentHeight = 960;
    int fps = 60;
    std::string defaultResources = ".";    // resource folder when --resources is not given
    std::string appFolder = "engine-app";  // name of the documents folder
    std::string windowIcon;  // PNG in the resource folder for the window's icon, "" none
    // Faces of texts that name no font, relative to the resource folder.
    std::string uiFont = "data/font/DejaVuSans.ttf";
    std::string uiBoldFont = "data/font/DejaVuSans-Bold.ttf";
};

// Owns everything a run needs and runs the loop. Each frame, in this order: poll input ->
// deliver touch and key events -> due timers -> tweens -> per-frame listeners -> network
// replies and alert answers -> scene changes and transitions -> draw. Nothing in a frame
// blocks; in a window the loop sleeps to the next 1/60 s, headless it runs flat out. A frame
// in which nothing on screen changed is not drawn: only its logic runs.
class App : public FrameSource {
public:
    App(AppConfig config, AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window (or the off-screen target), the script and the trace. False with a
    // log line when that fails; exitStatus() then tells the status to exit with.
    bool start();
    // Runs frames until quit(); returns the exit status.
    int run();
    // One frame (tests and benchmarks drive the loop themselves).
    void runFrame();
    // Off: frames run their logic but draw nothing (measuring the logic alone).
    void setDrawEnabled(bool on) { drawEnabled_ = on; }
    // On: every frame is drawn and presented, changed or not (QUENDO_FULL_REDRAW=1 sets it).
    // Off, a frame in which nothing on screen changed is neither drawn nor presented.
    void setFullRedraw(bool on) { fullRedraw_ = on; }
    // Frames drawn and presented since start.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Ends the loop after the current frame; traced as "quit".
    void quit(int status = 0);
    // Ends the run with status 2: an automation output (trace, shot) could not be written.
    void failRun();
    bool quitting() const { return quitting_; }
    int exitStatus() const { return exitStatus_; }

    const AppConfig& config() const { return config_; }
    const AppOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    Trace& trace() { return trace_; }
    Stage& stage() { return stage_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Resources& resources();
    TimerManager& timers() { return timers_; }
    TweenManager& tweens() { return tweens_; }
    AlertManager& alerts() { return *alerts_; }
    Mixer& audio() { return *mixer_; }
    Files& files() { return *files_; }
    Net& net() { return *net_; }
    Device& device() { return *device_; }
    UrlOpener& urls() { return *urls_; }
    Notifications& notifications() { return *notifications_; }
    BannerNetwork& bannerAds() { return *ads_.banner; }
    VideoNetwork& videoAds() { return *ads_.video; }
    Analytics& analytics() { return *analytics_; }
    TrackingPrompt& tracking() { return *tracking_; }
    // What a screen reader is told (the page's live regions; `a11y` trace lines).
    Accessibility& accessibility() { return *accessibility_; }
    // The accessible layer's news said aloud, where the desktop has speech-dispatcher and the
    // player asked for it; scripted runs with QUENDO_SPEECH=trace trace it instead.
    Speech& speech() { return *speech_; }
    // The focus ring and the keys and gamepads that move it.
    FocusNavigator& focus() { return *focus_; }
    // Gamepads connected and taken (tests).
    int gamepads() const;

    // Motion kept to what the game's rules need: on when the browser reports
    // prefers-reduced-motion (read at start and as it changes) or the game's own setting
    // asks for it. Nothing on the desktop reports it; the setting is the game's to keep.
    bool reducedMotion() const { return systemReducedMotion_ || reducedMotionSetting_; }
    void setReducedMotion(bool on);
    // The high-contrast look of every text (see Text): the game's setting; off by default.
    bool highContrast() const { return highContrast_; }
    void setHighContrast(bool on);

    // Folder names after the defaults were applied (created when missing).
    const std::string& resourcesDir() const { return resourcesDir_; }

    // Per-frame listeners, called in the order added; removal is safe while they run.
    int addFrameListener(FrameListener listener) override;
    void removeFrameListener(int id) override;
    std::size_t frameListenerCount() const;

    // Frames since start, from 0.
    std::uint64_t frame() const { return frame_; }

    // The letterbox of the current window and the part of the logical space it shows.
    const Letterbox& letterbox() const;
    ScreenArea screenArea() const { return letterbox().visibleArea(); }
    // F11. The state is kept in the settings folder (window.json) for the next run.
    void toggleFullscreen();
    bool fullscreen() const;

    // A native error box over the window, for a stop the game's own alerts may not show
    // (their font may be what is missing). Returns when it is closed; false when there is
    // none (headless, a scripted run, or an SDL build without one).
    bool showErrorBox(const std::string& message);

    // Writes a PNG of the logical 640 x 960 screen once the current frame is drawn.
    void captureScreen(const std::string& path);
    // The desktop capture: a new file in the pictures folder; returns its path.
    std::string captureToPictures(const std::string& prefix);

    // For the developer overlay.
    std::size_t textureBytes();
    long memoryKb() const { return Device::memoryKb(); }
    // Draw calls of the last frame.
    int lastDrawCalls() const;
    // Milliseconds the last draw took (0 before the first).
    double lastDrawMs() const { return lastDrawMs_; }

private:
    class Backend;
    class ScriptDriver;

    VideoEvents videoEvents();
    // The window's events, then the pads' (the window's poll pumps SDL's queue for both).
    void pollInput(const VideoEvents& events);
    // The browser build: the page runs the loop, one turn per animation frame.
    int runInBrowser();
    void frameLogic();
    void traceWindow();
    void rememberFullscreen();
    void runFrameListeners();
    void draw();
    // Walks the display tree as drawn this frame and writes a `layout` trace line.
    void traceLayout();
    void readSystemMotion();
    void traceMotion(bool was);

    AppConfig config_;
    AppOptions options_;
    std::string resourcesDir_;
    Clock clock_;
    Trace trace_;
    // Before the window: it reads the full-screen state kept in the documents folder.
    std::unique_ptr<Files> files_;
    // Before the stage: pictures must outlive the objects that show them.
    std::unique_ptr<Backend> backend_;
    Stage stage_;
    TimerManager timers_;
    TweenManager tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Net> net_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<Notifications> notifications_;
    AdNetworks ads_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<TrackingPrompt> tracking_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AlertManager> alerts_;
    std::unique_ptr<Accessibility> accessibility_;
    std::unique_ptr<Speech> speech_;
    // Last: scenes are destroyed while every service still exists.
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<FocusNavigator> focus_;
    std::unique_ptr<ScriptDriver> script_;

    struct Listener {
        int id;
        FrameListener call;
        bool removed = false;
    };
    std::vector<Listener> frameListeners_;
    int nextListenerId_ = 1;
    bool walkingListeners_ = false;
    std::vector<std::string> pendingShots_;
    bool layoutCheckDue_ = false;
    std::vector<std::string> downloads_;  // shots the browser hands to the player
    std::uint64_t frame_ = 0;
    std::int64_t framesAfterScript_ = -1;
    bool quitting_ = false;
    bool started_ = false;
    bool drawEnabled_ = true;
    bool fullRedraw_ = false;
    std::uint64_t framesDrawn_ = 0;
    long long drawnPixels_ = 0;  // of the last frame, for --frame-times
    int exitStatus_ = 0;
    double lastDrawMs_ = 0;
    bool systemReducedMotion_ = false;
    bool reducedMotionSetting_ = false;
    bool highContrast_ = false;
};

}  // namespace engine
