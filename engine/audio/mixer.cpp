/*
 * Keeps the state that is shared by every audio backend: known ids, volumes, the paused flag and
 * the music flags. The sound itself is left to virtual hooks, which run after arguments are
 * checked. update() has to be called each frame, since it turns the clock into elapsed time for
 * the backend and starts music whose file was still being fetched.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <filesystem>

#include "engine/automation/trace.h"
#include "engine/platform/browser.h"

namespace engine {

Mixer::Mixer(Trace& trace) : trace_(trace) {
    volumes_.fill(1.0);
}

Mixer::~Mixer() = default;

bool Mixer::loadSound(const std::string& id, const std::string& path) {
    if (id.empty()) return false;
    if (!onLoadSound(id, path)) return false;
    loaded_.insert(id);
    return true;
}

bool Mixer::hasSound(const std::string& id) const {
    return loaded_.contains(id);
}

int Mixer::playSound(const std::string& id) {
    // Written before the id check, so a request that ends in -1 is traced as well.
    trace_.write("sound", {{"id", id}});
    if (!hasSound(id)) return -1;
    return onPlaySound(id);
}

bool Mixer::playMusic(const std::string& path, bool loop) {
    stopMusic();
    if (!onPlayMusic(path, loop)) {
        // A page fetches its music after the first frame: the track starts once it is there,
        // and the screen goes on meanwhile.
        if (!browser::fileOnItsWay(path)) return false;
        waitingMusic_ = path;
        waitingLoop_ = loop;
    }
    musicOn_ = true;
    trace_.write("music",
                 {{"file", std::filesystem::path(path).filename().string()}, {"loop", loop}});
    return true;
}

void Mixer::stopMusic() {
    if (!musicOn_) return;
    musicOn_ = false;
    // Drops a track still being fetched, or update() would start it after the stop.
    waitingMusic_.clear();
    // A one-shot music that already ended was not stopped by anyone.
    const bool wasPlaying = onIsPlaying(kMusicChannel);
    onStopMusic();
    if (wasPlaying) trace_.write("musicStopped");
}

void Mixer::stop(int channel) {
    if (channel == kMusicChannel) {
        stopMusic();
    } else if (validChannel(channel)) {
        onStopChannel(channel);
    }
}

bool Mixer::isPlaying(int channel) const {
    return validChannel(channel) && onIsPlaying(channel);
}

void Mixer::setVolume(int channel, double volume) {
    // The check also guards the array index. A volume of 1.5 on a valid channel is stored and
    // passed on as 1.0.
    if (!validChannel(channel)) return;
    volume = std::clamp(volume, 0.0, 1.0);
    volumes_[static_cast<std::size_t>(channel)] = volume;
    onVolume(channel, volume);
}

double Mixer::volume(int channel) const {
    return validChannel(channel) ? volumes_[static_cast<std::size_t>(channel)] : 0.0;
}

void Mixer::pauseAll() {
    if (paused_) return;
    paused_ = true;
    onPause(true);
}

void Mixer::resumeAll() {
    if (!paused_) return;
    paused_ = false;
    onPause(false);
}

void Mixer::stopAll() {
    for (int channel = kFirstEffectChannel; channel <= kChannels; ++channel) onStopChannel(channel);
    stopMusic();
}

void Mixer::update(double nowMs) {
    // The first call only sets the starting point, and a clock that steps back counts as 0 ms.
    const double elapsed = haveNow_ ? std::max(0.0, nowMs - nowMs_) : 0.0;
    haveNow_ = true;
    nowMs_ = nowMs;
    if (!waitingMusic_.empty() && !browser::fileOnItsWay(waitingMusic_)) {
        const std::string path = std::move(waitingMusic_);
        // A moved-from string has no promised content, so it is emptied by hand before the next
        // frame tests it.
        waitingMusic_.clear();
        if (!onPlayMusic(path, waitingLoop_)) musicOn_ = false;
    }
    // nowMs_ moves on during a pause while the backend gets 0, so resuming does not skip ahead by
    // the paused time.
    onUpdate(paused_ ? 0.0 : elapsed);
}

}  // namespace engine
