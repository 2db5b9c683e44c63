/*
 * Draws a strip of run-time figures over the stage and keeps it current from a frame listener.
 * start() builds the strip and registers the listener, which counts frames, calls refresh() on
 * some of them and stamps the clock for the next frame. refresh() gathers the figures, line()
 * formats them and the text is shrunk until it fits. start() has to run before refresh(), which
 * uses bar_ and text_ without checking them.
 */
#include "services/debugOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/platform/device.h"

namespace hangman {

namespace {
constexpr float kFontSize = DebugOverlay::kFontSize;
constexpr float kBarHeight = kFontSize * 1.75f;  // 28 px
constexpr float kMinFontSize = 10;

// Every object counts once and a group adds its children again, as the overlay always did.
int countObjects(const engine::DisplayObject& object, const engine::DisplayObject* skip) {
    if (&object == skip) return 0;
    int n = 1;
    if (object.isGroup()) {
        const auto& g = static_cast<const engine::Group&>(object);
        for (int i = 0; i < g.numChildren(); ++i) {
            if (&g.child(i) == skip) continue;
            // The child is counted here and once more inside its own call: a group with two plain
            // children gives 1 + 2 + 2 = 5.
            n += 1 + countObjects(g.child(i), skip);
        }
    }
    return n;
}
}  // namespace

std::string DebugOverlay::line(const Stats& s) {
    char text[256];
    std::snprintf(text, sizeof text, "FPS %d  G %.2fMB  M %.2fMB  Obj %d  Lis %zu  Trans %zu",
                  s.fps, s.textureMb, s.logicMb, s.objects, s.listeners, s.transitions);
    return text;
}

DebugOverlay::DebugOverlay(engine::App& app) : app_(app) {}

DebugOverlay::~DebugOverlay() {
    // The listener captures this, so it has to go before the object does; 0 means start() never
    // registered one.
    if (listener_) app_.removeFrameListener(listener_);
}

void DebugOverlay::start() {
    auto& group = app_.stage().overlay().add<engine::Group>();
    group.setName("debugOverlay");
    bar_ = &group.add<engine::Rect>(640.0f, kBarHeight);
    bar_->setAnchor(0, 0);
    bar_->setFillColor(engine::Color::white());
    engine::TextStyle style;
    style.size = kFontSize;
    style.align = engine::TextAlign::Left;
    text_ = &group.add<engine::Text>(app_.resources(), "[FPS]: ", style);
    text_->setAnchor(0, 0.5f);
    text_->setPosition(kMargin, kBarHeight / 2);
    text_->setColor(engine::Color::black());
    previousMs_ = app_.clock().runningMs();
    listener_ = app_.addFrameListener([this](const engine::FrameEvent&) {
        // Refresh every (fps / 10 + 1)-th frame: every 7th at 60 fps.
        if (++frames_ % static_cast<std::uint64_t>(app_.config().fps / 10 + 1) == 0) refresh();
        previousMs_ = app_.clock().runningMs();
        if (bar_) bar_->parent()->toFront();
    });
}

void DebugOverlay::refresh() {
    // previousMs_ was stamped at the end of the last frame's listener call, so this spans one
    // frame: 20 ms gives 50 fps. With no time passed the configured rate stands in, which avoids
    // dividing by zero.
    const double elapsed = app_.clock().runningMs() - previousMs_;
    const int fps = elapsed > 0 ? std::min(app_.config().fps, static_cast<int>(1000.0 / elapsed))
                                : app_.config().fps;
    // Cut, not rounded, to two decimals of a million bytes: 1,234,567 gives 123, then 1.23.
    const double textureMb = std::floor(app_.textureBytes() * 0.0001) * 0.01;
    const double logicMb = std::floor(engine::Device::memoryKb() * 0.1) * 0.01;
    Stats stats;
    stats.fps = fps;
    stats.textureMb = textureMb;
    stats.logicMb = logicMb;
    stats.objects = countObjects(app_.stage(), bar_->parent());
    stats.listeners = app_.frameListenerCount();
    stats.transitions = app_.tweens().count();
    text_->setText(line(stats));
    // Figures beyond any seen in play still keep the last count on screen.
    const float room = app_.config().contentWidth - 2 * kMargin;
    float size = kFontSize;
    // Back to full size first, so the line grows again once the figures get shorter.
    text_->setFontSize(size);
    while (text_->width() > room && size > kMinFontSize) text_->setFontSize(--size);
}

}  // namespace hangman
