#include "engine/scene/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/trace.h"
#include "engine/log.h"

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
    static const std::vector<std::string> names = {
        "fade",        "crossFade",           "zoomOutIn",       "zoomOutInFade",
        "zoomInOut",   "zoomInOutFade",       "flip",            "flipFadeOutIn",
        "zoomOutInRotate", "zoomOutInFadeRotate", "zoomInOutRotate", "zoomInOutFadeRotate",
        "fromRight",   "fromLeft",            "fromTop",         "fromBottom",
        "slideLeft",   "slideRight",          "slideDown",       "slideUp"};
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

void SceneManager::gotoScene(const std::string& name, const std::string& effect,
                             double durationMs, nlohmann::json params) {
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
    for (const Request& r : requests) {
        if (r.kind == Request::Kind::Remove) {
            if (r.name == currentName_) destroyCurrent();
        } else {
            start(r);
        }
    }
}

void SceneManager::destroyCurrent() {
    if (!current_) return;
    if (transition_.active) finishTransition();
    const std::string name = currentName_;
    current_->hide(ScenePhase::Will);
    current_->hide(ScenePhase::Did);
    current_->destroy();
    if (destroyHook_) destroyHook_(name);
    current_.reset();
    if (currentView_) layer_.remove(*currentView_);
    currentView_ = nullptr;
    currentName_.clear();
}

void SceneManager::start(const Request& request) {
    destroyCurrent();
    auto it = factories_.find(request.name);
    if (it == factories_.end()) return;
    std::unique_ptr<Scene> scene = it->second();
    if (!scene) {
        logLine("gotoScene: the factory of \"" + request.name + "\" made nothing");
        return;
    }
    Group& view = layer_.add<Group>();
    view.setName(request.name);
    scene->name_ = request.name;
    scene->view_ = &view;
    current_ = std::move(scene);
    currentView_ = &view;
    currentName_ = request.name;

    transition_ = {true, request.effect, request.durationMs, 0};
    current_->create(request.params);
    if (current_ && currentName_ == request.name) {
        applyTransition(0);
        current_->show(ScenePhase::Will);
        if (transition_.durationMs <= 0) finishTransition();
    }
}

void SceneManager::applyTransition(double progress) {
    if (!currentView_) return;
    Group& v = *currentView_;
    const float t = static_cast<float>(std::clamp(progress, 0.0, 1.0));
    const std::string& e = transition_.effect;
    float alpha = 1, scale = 1, turn = 0, dx = 0, dy = 0, xScale = 1;

    // The leaving scene is already gone, so each effect is played by the arriving one.
    if (contains(e, "ade") || e == "flipFadeOutIn") alpha = t;
    if (e.starts_with("zoomOutIn")) scale = t;
    if (e.starts_with("zoomInOut")) scale = 2 - t;
    if (contains(e, "Rotate")) turn = 360 * (1 - t);
    if (e.starts_with("flip")) xScale = t;
    if (e == "fromRight" || e == "slideLeft") dx = kScreenWidth * (1 - t);
    if (e == "fromLeft" || e == "slideRight") dx = -kScreenWidth * (1 - t);
    if (e == "fromTop" || e == "slideDown") dy = -kScreenHeight * (1 - t);
    if (e == "fromBottom" || e == "slideUp") dy = kScreenHeight * (1 - t);

    v.setAlpha(alpha);
    v.setScale(scale * xScale, scale);
    v.setRotation(turn);
    // Keep the screen centre fixed: position = centre - R * S * centre.
    const Matrix rs = Matrix::rotateDegrees(turn) * Matrix::scale(scale * xScale, scale);
    const Point moved = rs.apply({kCentreX, kCentreY});
    v.setPosition(kCentreX - moved.x + dx, kCentreY - moved.y + dy);
}

void SceneManager::finishTransition() {
    transition_.active = false;
    if (!currentView_) return;
    currentView_->setAlpha(1);
    currentView_->setScale(1, 1);
    currentView_->setRotation(0);
    currentView_->setPosition(0, 0);
    if (current_) current_->show(ScenePhase::Did);
}

}  // namespace engine
