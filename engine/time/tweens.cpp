/*
 * Moves properties of targets along easing curves, on a clock handed in from outside. The to, from
 * and blink calls build a Tween whose channels hold a start and an end per property; update then
 * walks the live tweens once a frame, and step turns elapsed time into progress and writes it to
 * the target. Finishing and cancelling only mark a tween dead. The sweep that erases marked tweens
 * and merges new ones waits until no walk is running, so a completion callback can call back into
 * the manager.
 */
#include "engine/time/tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The customary overshoot of the back easings (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of the same steepness, each shifted along t and raised so that they meet at 1.
// For t = 0.5 the second applies: t becomes -0.04545, its square times 7.5625 is 0.015625, and the
// result is 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// Lists just the properties that were given. With none given the tween has no channels, yet still
// runs its full time and calls onComplete.
std::vector<std::pair<Property, float>> wanted(const TweenProps& p) {
    std::vector<std::pair<Property, float>> out;
    auto add = [&](Property prop, const std::optional<float>& v) {
        if (v) out.emplace_back(prop, *v);
    };
    add(Property::X, p.x);
    add(Property::Y, p.y);
    add(Property::Alpha, p.alpha);
    add(Property::XScale, p.xScale);
    add(Property::YScale, p.yScale);
    add(Property::Rotation, p.rotation);
    add(Property::Width, p.width);
    add(Property::Height, p.height);
    add(Property::FlipAngle, p.flipAngle);
    return out;
}

}  // namespace

float ease(Easing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are returned exactly because not every curve reaches them: OutElastic's formula
    // gives about 1.0005 at t = 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Easing::OutSine:
            return std::sin(t * kPi / 2);
        case Easing::InOutSine:
            return 0.5f - 0.5f * std::cos(kPi * t);
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return t * (2 - t);
        case Easing::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::InCubic:
            return t * t * t;
        case Easing::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Easing::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Easing::InBack:
            // Below zero until t passes 1.70158 / 2.70158, about 0.63; at t = 0.42 it is near
            // -0.1.
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Easing::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBackOvershoot + 1) * u + kBackOvershoot);
        }
        case Easing::InOutBack: {
            // Each half covers half the range, so the overshoot constant is widened to keep the
            // dip near 10 % of the whole.
            const float s = kBackOvershoot * 1.525f;
            if (t < 0.5f) return 2 * t * t * ((s + 1) * 2 * t - s);
            const float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Easing::OutElastic: {
            // A third of the run per swing, amplitude halving every tenth of it.
            constexpr float period = 0.3f;
            return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
        }
        case Easing::OutBounce:
            return outBounce(t);
    }
    return t;
}

void TweenManager::setNow(double nowMs) {
    nowMs_ = nowMs;
}

TweenId TweenManager::add(Tween tween) {
    // Ids only grow and are not reused, so an id kept after its tween ended finds nothing.
    tween.id = nextId_++;
    const TweenId id = tween.id;
    auto owned = std::make_unique<Tween>(std::move(tween));
    (walking_ ? added_ : tweens_).push_back(std::move(owned));
    return id;
}

TweenId TweenManager::to(std::unique_ptr<TweenTarget> target, const TweenProps& props,
                         double durationMs, Easing easing, double delayMs, TweenDone onComplete) {
    if (!target) return 0;
    Tween t;
    // The start of 0 is a placeholder: step reads the real value once the delay is over.
    for (auto [prop, value] : wanted(props)) t.channels.push_back({prop, 0, value});
    t.target = std::move(target);
    t.startMs = nowMs_ + std::max(0.0, delayMs);
    t.durationMs = std::max(0.0, durationMs);
    t.easing = easing;
    t.onComplete = std::move(onComplete);
    return add(std::move(t));
}

TweenId TweenManager::from(std::unique_ptr<TweenTarget> target, const TweenProps& props,
                           double durationMs, Easing easing, double delayMs, TweenDone onComplete) {
    if (!target) return 0;
    Tween t;
    for (auto [prop, value] : wanted(props)) {
        // The current value becomes the end, so it has to be read before the next line overwrites
        // it.
        t.channels.push_back({prop, value, target->get(prop)});
        target->set(prop, value);
    }
    t.target = std::move(target);
    t.started = true;  // the start values are the ones just set
    t.startMs = nowMs_ + std::max(0.0, delayMs);
    t.durationMs = std::max(0.0, durationMs);
    t.easing = easing;
    t.onComplete = std::move(onComplete);
    return add(std::move(t));
}

TweenId TweenManager::blink(std::unique_ptr<TweenTarget> target, double periodMs) {
    if (!target) return 0;
    Tween t;
    t.kind = Kind::Blink;
    t.channels.push_back({Property::Alpha, 1, 0});
    t.target = std::move(target);
    t.started = true;
    t.startMs = nowMs_;
    // A floor of 1 ms keeps the divisor in step's phase above zero.
    t.durationMs = std::max(1.0, periodMs);
    return add(std::move(t));
}

void TweenManager::step(Tween& t, double nowMs) {
    // Tested before get or set, since either would reach into a target that is gone.
    if (!t.target->alive()) {
        t.dead = true;
        return;
    }
    if (nowMs + kSlackMs < t.startMs) return;
    if (!t.started) {
        for (Channel& c : t.channels) c.start = t.target->get(c.property);
        t.started = true;
    }
    const double elapsed = nowMs - t.startMs;
    if (t.kind == Kind::Blink) {
        // With a period of 1000 ms, 250 ms gives phase 0.25 and alpha 0.5, and 500 ms gives alpha
        // 0.
        const double phase = std::fmod(elapsed, t.durationMs) / t.durationMs;
        t.target->set(Property::Alpha,
                      0.5f + 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * phase)));
        return;
    }
    // A zero duration is done on its first step and never reaches the division below. At the end
    // the exact end value is written, not an interpolated one.
    const bool done = t.durationMs <= 0 || elapsed >= t.durationMs - kSlackMs;
    const float k = done ? 1.0f : ease(t.easing, static_cast<float>(elapsed / t.durationMs));
    for (const Channel& c : t.channels) {
        t.target->set(c.property, done ? c.end : c.start + (c.end - c.start) * k);
    }
    if (done) {
        t.dead = true;
        // Moved out first: the callback may start tweens, cancel this one, or delete the
        // target; none of that can touch a callback that is running.
        TweenDone callback = std::move(t.onComplete);
        if (callback) callback();
    }
}

void TweenManager::update(double nowMs) {
    // An update called from inside a callback does nothing; the outer walk carries on.
    if (walking_) return;
    nowMs_ = nowMs;
    walking_ = true;
    // Index walk: tweens_ does not grow during the walk (new ones wait in added_).
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        // The dead test also skips a tween that an earlier one's callback cancelled in this same
        // walk.
        if (!t.dead && !t.paused) step(t, nowMs);
    }
    walking_ = false;
    sweep();
}

void TweenManager::sweep() {
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
    for (auto& t : added_) {
        if (!t->dead) tweens_.push_back(std::move(t));
    }
    added_.clear();
}

TweenManager::Tween* TweenManager::find(TweenId id) {
    return const_cast<Tween*>(static_cast<const TweenManager*>(this)->find(id));
}

const TweenManager::Tween* TweenManager::find(TweenId id) const {
    if (id == 0) return nullptr;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            // A dead tween still waiting for the sweep counts as unknown, so it can be neither
            // paused nor resumed.
            if (t->id == id) return t->dead ? nullptr : t.get();
        }
    }
    return nullptr;
}

void TweenManager::cancel(TweenId id) {
    if (Tween* t = find(id)) t->dead = true;
    // Erasing during a walk would shift the indexes and could destroy the tween whose step is
    // running.
    if (!walking_) sweep();
}

void TweenManager::cancel(const DisplayObject& object) {
    cancelTarget(&object);
}

void TweenManager::cancelTarget(const void* key) {
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            if (t->target->key() == key) t->dead = true;
        }
    }
    if (!walking_) sweep();
}

void TweenManager::cancelAll() {
    for (auto& t : tweens_) t->dead = true;
    for (auto& t : added_) t->dead = true;
    if (!walking_) sweep();
}

void TweenManager::pause(TweenId id) {
    Tween* t = find(id);
    if (!t || t->paused) return;
    t->paused = true;
    t->pausedAtMs = nowMs_;
}

void TweenManager::resume(TweenId id) {
    Tween* t = find(id);
    if (!t || !t->paused) return;
    t->paused = false;
    // Shifting the start by the pause keeps the elapsed time: started at 100, paused at 300 and
    // resumed at 1000, it now starts at 800 and is again 200 ms in. A delay still running is kept
    // the same way.
    t->startMs += nowMs_ - t->pausedAtMs;
}

bool TweenManager::isActive(TweenId id) const {
    return find(id) != nullptr;
}

std::size_t TweenManager::count() const {
    std::size_t n = 0;
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) n += t->dead ? 0 : 1;
    }
    return n;
}

}  // namespace engine
