/*
 * Starts, stops and mutes music and effects by passing each request to the mixer. The name in
 * currentMusic_ decides whether PlayMusic has anything to do, so every stop has to clear it.
 */
#include "services/audioManager.h"

#include "engine/audio/mixer.h"

namespace hangman {

namespace {
constexpr double kOnVolume = 0.75;
}

AudioManager::AudioManager(engine::Mixer& mixer, PathResolver resolve)
    : mixer_(mixer), resolve_(std::move(resolve)) {}

void AudioManager::StopMusic() {
    currentMusic_.clear();
    if (mixer_.isPlaying(engine::Mixer::kMusicChannel)) mixer_.stopMusic();
}

// A track that has ended by itself still counts as current; call StopMusic first to replay it. The
// new name is stored after StopMusic, which would erase it.
void AudioManager::PlayMusic(const std::string& file, bool loop) {
    if (file == currentMusic_) return;
    StopMusic();
    currentMusic_ = file;
    mixer_.playMusic(resolve_(pathMusics + file), loop);
}

// The counter starts at 1, so the first effect is recorded with channel 2. PlaySound passes only
// the id.
void AudioManager::AddSound(const std::string& id, const std::string& file) {
    ++lastSoundChannelUsed_;
    channels_[id] = lastSoundChannelUsed_;
    mixer_.loadSound(id, resolve_(pathSounds + file));
}

void AudioManager::PlaySound(const std::string& id) {
    mixer_.playSound(id);
}

void AudioManager::DisableMusic() {
    mixer_.setVolume(engine::Mixer::kMusicChannel, 0);
}

void AudioManager::EnableMusic() {
    mixer_.setVolume(engine::Mixer::kMusicChannel, kOnVolume);
}

void AudioManager::DisableSound() {
    for (int c = engine::Mixer::kFirstEffectChannel; c <= engine::Mixer::kChannels; ++c)
        mixer_.setVolume(c, 0);
}

void AudioManager::EnableSound() {
    for (int c = engine::Mixer::kFirstEffectChannel; c <= engine::Mixer::kChannels; ++c)
        mixer_.setVolume(c, kOnVolume);
}

void AudioManager::StopAllSounds() {
    for (int c = 1; c <= engine::Mixer::kChannels; ++c)
        if (mixer_.isPlaying(c)) mixer_.stop(c);
    // The loop may already have stopped the music channel, but only this call clears the name.
    StopMusic();
}

}  // namespace hangman
