#include "engine/scene/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/trace.h"
#include "engine/log.h"
#include "engine/platform/browser.h"

namespace engine {

namespace {

// The centre of the logical screen: zooms and turns pivot about it.
constexpr float kCentreX = 320;
constexpr float kCentreY = 480;
constexpr float kScreenWidth = 640;
constexpr float kScreenHeight = 960;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

const std::vector<std::string>& SceneManager::effects() {
    static const std::vector<std::string> names = {"fade",
                                                   "crossFade",
                                                   "zoomOutIn",
                                                   "zoomOutInFade",
                                                   "zoomInOut",
                                                   "zoomInOutFade",
                                                   "flip",
                                                   "flipFadeOutIn",
                                                   "zoomOutInRotate",
                                                   "zoomOutInFadeRotate",
                                                   "zoomInOutRotate",
                                                   "zoomInOutFadeRotate",
                                                   "fromRight",
                                                   "fromLeft",
                                                   "fromTop",
                                                   "fromBottom",
                                                   "slideLeft",
                                                   "slideRight",
                                                   "slideDown",
                                                   "slideUp"};
    return names;
}

bool SceneManager::knownEffect(std::string_view effect) {
    const auto& names = effects();
    return std::find(names.begin(), names.end(), effect) != names.end();
}

SceneManager::SceneManager(Group& layer, Trace& trace) : layer_(layer), trace_(trace) {}

SceneManager::~SceneManager() {
    if (current_) {
        current_->destroy();
        current_->subscriptions_.end();
        current_.reset();
    }
}

void SceneManager::registerScene(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

bool SceneManager::hasScene(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

void SceneManager::setDestroyHook(std::function<void(const std::string&)> hook) {
    destroyHook_ = std::move(hook);
}

void SceneManager::gotoScene(const std::string& name, const std::string& effect, double durationMs,
                             nlohmann::json params) {
    if (params.is_null()) params = nlohmann::json::object();
    // Every change asked for is traced; one the registry cannot make is an error after it.
    trace_.write("scene", {{"name", name}, {"params", params}});
    if (!hasScene(name)) {
        const std::string message = "gotoScene: no scene named \"" + name + "\"";
        logLine(message);
        trace_.write("error", {{"message", message}});
        return;
    }
    std::string shown = effect;
    if (!shown.empty() && !knownEffect(shown)) {
        logLine("gotoScene: unknown effect \"" + shown + "\", using a fade");
        shown = "fade";
    }
    if (shown.empty()) shown = "fade";
    requests_.push_back({Request::Kind::Goto, name, shown,
                         durationMs < 0 ? kDefaultDurationMs : durationMs, std::move(params)});
}

void SceneManager::removeScene(const std::string& name) {
    requests_.push_back({Request::Kind::Remove, name, {}, 0, {}});
}

void SceneManager::setSnapshotter(Snapshotter snapshotter) {
    snapshotter_ = std::move(snapshotter);
}

void SceneManager::update(double deltaMs) {
    if (transition_.active) {
        transition_.elapsedMs += deltaMs;
        if (transition_.elapsedMs >= transition_.durationMs) {
            finishTransition();
        } else {
            applyTransition(transition_.elapsedMs / transition_.durationMs);
        }
    }
    // Requests made while these run wait for the next frame.
    auto requests = std::move(requests_);
    requests_.clear();
    std::vector<Request> later;
    for (Request& r : requests) {
        const bool remove = r.kind == Request::Kind::Remove;
        // One whose screen's pictures the page is still fetching waits, and all after it, in
        // order.
        if (!later.empty() || (!remove && !browser::sceneReady(r.name))) {
            later.push_back(std::move(r));
        } else if (remove) {
            if (r.name == currentName_) destroyCurrent(true);
        } else {
            start(r);
        }
    }
    requests_.insert(requests_.begin(), std::make_move_iterator(later.begin()),
                     std::make_move_iterator(later.end()));
    // A screen removed with nothing asked for after it leaves no picture behind.
    if (!transition_.active) dropLeaving();
}

void SceneManager::destroyCurrent(bool keepPicture) {
    if (!current_) return;
    if (transition_.active) finishTransition();
    const std::string name = currentName_;
    if (keepPicture && snapshotter_ && currentView_) {
        // Caught before the scene frees its objects: the last frame it showed.
        std::unique_ptr<DisplayObject> picture = snapshotter_(*currentView_);
        dropLeaving();
        if (picture) {
            picture->setName(name + " (leaving)");
            leaving_ = &layer_.insert(std::move(picture), 0);
        }
    }
    current_->hide(ScenePhase::Will);
    current_->hide(ScenePhase::Did);
    current_->destroy();
    current_->subscriptions_.end();
    if (destroyHook_) destroyHook_(name);
    current_.reset();
    if (currentView_) layer_.remove(*currentView_);
    currentView_ = nullptr;
    currentName_.clear();
}

void SceneManager::dropLeaving() {
    if (!leaving_) return;
    layer_.remove(*leaving_);
    leaving_ = nullptr;
}

void SceneManager::start(const Request& request) {
    destroyCurrent(true);
    auto it = factories_.find(request.name);
    if (it == factories_.end()) return;
    std::unique_ptr<Scene> scene = it->second();
    if (!scene) {
        logLine("gotoScene: the factory of \"" + request.name + "\" made nothing");
        dropLeaving();
        return;
    }
    Group& view = layer_.add<Group>();
    view.setName(request.name);
    // The screen moves and fades as one picture while the transition plays.
    view.setFlattened(Size{kScreenWidth, kScreenHeight});
    scene->name_ = request.name;
    scene->view_ = &view;
    scene->subscriptions_.setServices(services_);
    current_ = std::move(scene);
    currentView_ = &view;
    currentName_ = request.name;

    transition_ = {true, request.effect, request.durationMs, 0};
    if (reducedMotion_ && request.effect != "fade" && request.effect != "crossFade") {
        transition_.effect = "crossFade";
        transition_.durationMs = std::min(request.durationMs, kCalmDurationMs);
    }
    current_->create(request.params);
    if (current_ && currentName_ == request.name && services_.accessibility)
        services_.accessibility->screen(current_->screenName());
    if (current_ && currentName_ == request.name) {
        applyTransition(0);
        current_->show(ScenePhase::Will);
        if (transition_.durationMs <= 0) finishTransition();
    }
}

namespace {

// Where one screen stands (a view, or the picture of one: both have their origin at the
// screen's top-left corner) at a moment of an effect.
struct Pose {
    float alpha = 1, scale = 1, xScale = 1, turn = 0, dx = 0, dy = 0;
};

// The effects that first take the leaving screen away and then bring the arriving one in,
// each in half the time; the others move both at once.
bool outThenIn(const std::string& e) {
    return e == "fade" || e.starts_with("zoom") || e.starts_with("flip");
}

// The arriving screen at progress t (0..1 of its part).
Pose arriving(const std::string& e, float t) {
    Pose p;
    if (contains(e, "ade") || e == "flipFadeOutIn") p.alpha = t;
    if (e.starts_with("zoomOutIn")) p.scale = t;
    if (e.starts_with("zoomInOut")) p.scale = 2 - t;
    if (contains(e, "Rotate")) p.turn = 360 * (1 - t);
    if (e.starts_with("flip")) p.xScale = t;
    if (e == "fromRight" || e == "slideLeft") p.dx = kScreenWidth * (1 - t);
    if (e == "fromLeft" || e == "slideRight") p.dx = -kScreenWidth * (1 - t);
    if (e == "fromTop" || e == "slideDown") p.dy = -kScreenHeight * (1 - t);
    if (e == "fromBottom" || e == "slideUp") p.dy = kScreenHeight * (1 - t);
    return p;
}

// The leaving screen at progress t (0..1 of its part). A cross-fade keeps it whole under
// the arriving one, so the two blend exactly; "from" effects slide over it.
Pose leavingPose(const std::string& e, float t) {
    Pose p;
    if (outThenIn(e)) {
        if (contains(e, "ade") || e == "flipFadeOutIn") p.alpha = 1 - t;
        if (e.starts_with("zoomOutIn")) p.scale = 1 - t;
        if (e.starts_with("zoomInOut")) p.scale = 1 + t;
        if (contains(e, "Rotate")) p.turn = -360 * t;
        if (e.starts_with("flip")) p.xScale = 1 - t;
        return p;
    }
    if (e == "slideLeft") p.dx = -kScreenWidth * t;
    if (e == "slideRight") p.dx = kScreenWidth * t;
    if (e == "slideDown") p.dy = kScreenHeight * t;
    if (e == "slideUp") p.dy = -kScreenHeight * t;
    return p;
}

void place(DisplayObject& o, const Pose& p) {
    o.setAlpha(p.alpha);
    o.setScale(p.scale * p.xScale, p.scale);
    o.setRotation(p.turn);
    // Keep the screen centre fixed: position = centre - R * S * centre.
    const Matrix rs = Matrix::rotateDegrees(p.turn) * Matrix::scale(p.scale * p.xScale, p.scale);
    const Point moved = rs.apply({kCentreX, kCentreY});
    o.setPosition(kCentreX - moved.x + p.dx, kCentreY - moved.y + p.dy);
}

}  // namespace

void SceneManager::applyTransition(double progress) {
    const float t = static_cast<float>(std::clamp(progress, 0.0, 1.0));
    const std::string& e = transition_.effect;
    // With nothing leaving, the arriving screen plays its part over the whole time.
    const bool halves = leaving_ && outThenIn(e);
    if (leaving_) {
        const float out = halves ? std::min(1.0f, t * 2) : t;
        Pose p = leavingPose(e, out);
        if (halves && t >= 0.5f) p.alpha = 0;
        place(*leaving_, p);
    }
    if (!currentView_) return;
    const float in = halves ? std::max(0.0f, t * 2 - 1) : t;
    Pose p = arriving(e, in);
    if (halves && t < 0.5f) p.alpha = 0;  // still there for touches, as it always was
    place(*currentView_, p);
}

void SceneManager::finishTransition() {
    transition_.active = false;
    dropLeaving();
    if (!currentView_) return;
    currentView_->setFlattened(std::nullopt);
    currentView_->setAlpha(1);
    currentView_->setScale(1, 1);
    currentView_->setRotation(0);
    currentView_->setPosition(0, 0);
    if (current_) current_->show(ScenePhase::Did);
}

}  // namespace engine
