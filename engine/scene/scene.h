#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/group.h"
#include "engine/platform/accessibility.h"
#include "engine/scene/focus.h"
#include "engine/scene/subscriptions.h"

namespace engine {

class Trace;

enum class ScenePhase { Will, Did };

// One screen. The manager makes it from its factory on every visit, gives it a view (a
// group in the stage's scene layer) and calls the hooks below; deleting it deletes the view.
class Scene {
public:
    Scene() = default;
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Called once, right after the scene is made and before its transition, with the params
    // of the gotoScene that asked for it. Build the view here.
    virtual void create(const nlohmann::json& params) { (void)params; }
    // Called with Will just after create, before the transition moves, and with Did when
    // the transition has ended.
    virtual void show(ScenePhase phase) { (void)phase; }
    // Called with Will then Did when the scene is being left, just before destroy.
    virtual void hide(ScenePhase phase) { (void)phase; }
    // Called once before the scene is deleted, while its view still exists.
    virtual void destroy() {}

    Group& view() { return *view_; }
    const std::string& name() const { return name_; }

    // The scene's listeners and alert answers: they end right after its destroy hook, so a
    // scene never removes them itself. Usable from create on (the manager gives the services
    // then); widgets of the scene register through it too.
    Subscriptions& subscriptions() { return subscriptions_; }

    // The buttons keys and gamepads press, in order (see FocusOrder); empty for a screen
    // played by touch alone.
    FocusOrder& focusOrder() { return focus_; }
    // What a screen reader calls the screen: the scene's name unless the scene names it.
    const std::string& screenName() const { return screenName_.empty() ? name_ : screenName_; }

protected:
    // Adds a button to the focus order: `press` runs on Enter, Space or the gamepad's A
    // (empty: a tap on the button's middle, so its touch handler does what a finger does).
    FocusItem& focusable(DisplayObject& button, std::string label,
                         std::function<void()> press = {}) {
        return focus_.add(button, std::move(label), std::move(press));
    }
    // Named in create, it is what the screen reader hears when the screen opens.
    void setScreenName(std::string name) { screenName_ = std::move(name); }
    // Said by the screen reader: polite waits for it to finish, assertive interrupts.
    void announce(const std::string& text, Politeness politeness = Politeness::Polite) {
        if (Accessibility* a = subscriptions_.services().accessibility)
            a->announce(text, politeness);
    }

    // Shorthands for the scene's own subscriptions.
    Subscriptions::Id listenFrames(FrameListener listener) {
        return subscriptions_.frame(std::move(listener));
    }
    Subscriptions::Id listenKeys(KeyHandler listener) {
        return subscriptions_.key(std::move(listener));
    }
    Subscriptions::Id listenTouches(TouchHandler listener) {
        return subscriptions_.touch(std::move(listener));
    }
    // Consumes the back key's press and release and calls `onRelease` on the release.
    Subscriptions::Id listenBack(std::function<void()> onRelease) {
        return subscriptions_.back(std::move(onRelease));
    }
    // A gamepad's Start (and the Pause key): `onPause` runs on its press. A screen without a
    // pause leaves it be.
    Subscriptions::Id listenPause(std::function<void()> onPause) {
        return subscriptions_.key([onPause = std::move(onPause)](const KeyEvent& e) {
            if (e.name != "pause") return false;
            if (e.phase == KeyPhase::Down) onPause();
            return true;
        });
    }
    // An alert whose answer is dropped when it comes after the scene is gone.
    void showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                   AlertCallback onAnswer = {}) {
        subscriptions_.alert(std::move(title), std::move(message), std::move(buttons),
                             std::move(onAnswer));
    }

private:
    friend class SceneManager;
    std::string name_;
    std::string screenName_;
    Group* view_ = nullptr;
    Subscriptions subscriptions_;
    FocusOrder focus_;
};

// Scenes by name. Changes are requests applied by update() after the frame's logic: the
// current scene is destroyed first (each visit builds its screen anew), then the next one is
// made, created and shown through its transition.
class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    static constexpr double kDefaultDurationMs = 500;
    // How long a moving effect's stand-in cross-fade lasts while motion is reduced.
    static constexpr double kCalmDurationMs = 180;

    SceneManager(Group& layer, Trace& trace);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Where the scenes' own listeners and alerts go (the App gives its own).
    void setServices(SceneServices services) { services_ = services; }

    void registerScene(std::string name, Factory factory);
    bool hasScene(std::string_view name) const;

    // Writes the "scene" trace line at once. A negative duration takes the default. Unknown
    // effects fall back to "fade"; an unknown scene is logged and traced as an error.
    void gotoScene(const std::string& name, const std::string& effect = "fade",
                   double durationMs = -1, nlohmann::json params = nlohmann::json::object());
    // Destroys the scene if it is the current one (applied with the next update).
    void removeScene(const std::string& name);

    // "" before the first scene and after the current one was removed.
    const std::string& currentName() const { return currentName_; }
    Scene* current() { return current_.get(); }
    bool inTransition() const { return transition_.active; }
    // On: changes asked for after this with an effect that moves the screens (slides, zooms,
    // turns, flips) cross-fade instead, in at most kCalmDurationMs; fades stay as asked.
    void setReducedMotion(bool on) { reducedMotion_ = on; }

    // Called after every scene's destroy hook (the App cancels every timer and tween there).
    void setDestroyHook(std::function<void(const std::string& name)> hook);

    // Makes a still picture of a view as it looks now, placed at the view's origin; null
    // when the backend cannot. A scene left for another is shown by its picture while the
    // transition plays, since the scene itself is destroyed before the next one is made.
    using Snapshotter = std::function<std::unique_ptr<DisplayObject>(Group& view)>;
    void setSnapshotter(Snapshotter snapshotter);
    // The picture of the screen being left, while a transition shows it (tests).
    const DisplayObject* leavingPicture() const { return leaving_; }

    // Called by the loop once a frame: applies the requests, then moves the transition.
    void update(double deltaMs);

    static bool knownEffect(std::string_view effect);
    static const std::vector<std::string>& effects();

private:
    struct Request {
        enum class Kind { Goto, Remove } kind;
        std::string name;
        std::string effect;
        double durationMs;
        nlohmann::json params;
    };
    struct Transition {
        bool active = false;
        std::string effect;
        double durationMs = 0;
        double elapsedMs = 0;
    };

    // With keepPicture, the view is first caught in a still for the next transition.
    void destroyCurrent(bool keepPicture = false);
    void dropLeaving();
    void start(const Request& request);
    void applyTransition(double progress);
    void finishTransition();

    Group& layer_;
    Trace& trace_;
    SceneServices services_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::vector<Request> requests_;
    std::unique_ptr<Scene> current_;
    Group* currentView_ = nullptr;
    std::string currentName_;
    Transition transition_;
    std::function<void(const std::string&)> destroyHook_;
    Snapshotter snapshotter_;
    DisplayObject* leaving_ = nullptr;  // owned by layer_, under the current view
    bool reducedMotion_ = false;
};

}  // namespace engine
