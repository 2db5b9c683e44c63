#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class Mixer;
}

namespace hangman {

// Music on channel 1, effects on the others, through the platform's 32-channel mixer.
// Switching off only silences channels, so a muted music plays on and is heard as soon as
// it is switched back on.
class AudioManager {
public:
    // `resolve` turns a resource path ("data/audio/...") into the file the mixer opens.
    using PathResolver = std::function<std::string(const std::string&)>;
    AudioManager(engine::Mixer& mixer, PathResolver resolve);

    void StopMusic();
    // Restarts nothing when `file` is the current music.
    void PlayMusic(const std::string& file, bool loop);
    void AddSound(const std::string& id, const std::string& file);
    void PlaySound(const std::string& id);
    void DisableMusic();
    void EnableMusic();
    void DisableSound();
    void EnableSound();
    void StopAllSounds();

    const std::string& currentMusic() const { return currentMusic_; }
    int lastSoundChannelUsed() const { return lastSoundChannelUsed_; }

    std::string pathMusics = "data/audio/musics/";
    std::string pathSounds = "data/audio/sounds/";

private:
    engine::Mixer& mixer_;
    PathResolver resolve_;
    std::string currentMusic_;
    std::map<std::string, int> channels_;  // effect id -> the channel recorded for it
    int lastSoundChannelUsed_ = 1;
};

}  // namespace hangman
