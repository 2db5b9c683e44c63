#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class Trace;

// The game's mixer: 32 channels, channel 1 the streamed music, channels 2-32 effects that
// are loaded into memory. The public calls write the trace lines (`sound`, `music`,
// `musicStopped`) and keep the volumes, so every backend traces alike; backends implement
// the hooks.
class Mixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 1;
    static constexpr int kFirstEffectChannel = 2;

    explicit Mixer(Trace& trace);
    virtual ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // False when the file cannot be read or decoded; the id then stays unknown.
    bool loadSound(const std::string& id, const std::string& path);
    bool hasSound(const std::string& id) const;
    // Plays once on a free effect channel; the channel (2-32), or -1 (unknown id, all busy).
    int playSound(const std::string& id);

    // Starts path on channel 1, replacing what plays there. False when it cannot be opened.
    bool playMusic(const std::string& path, bool loop);
    void stopMusic();
    bool isMusicPlaying() const { return isPlaying(kMusicChannel); }

    void stop(int channel);  // 1 stops the music
    bool isPlaying(int channel) const;

    // 0..1; channel 1 is the music volume. Out-of-range channels are ignored.
    void setVolume(int channel, double volume);
    double volume(int channel) const;

    // The App's suspend and resume: everything holds its place.
    void pauseAll();
    void resumeAll();
    bool paused() const { return paused_; }
    void stopAll();

    // Called by the loop once a frame with the loop clock.
    void update(double nowMs);

    // True for the silent fallback (no device, or headless), and while a device is opening.
    virtual bool silent() const = 0;
    // Blocks until a device being opened is open or given up (tests, and whoever must know).
    virtual void waitForDevice() {}

protected:
    static bool validChannel(int channel) { return channel >= 1 && channel <= kChannels; }
    double nowMs() const { return nowMs_; }

    // Called by loadSound after the id was checked; decodes or measures the file.
    virtual bool onLoadSound(const std::string& id, const std::string& path) = 0;
    // Called by playSound for a known id; returns the channel used or -1.
    virtual int onPlaySound(const std::string& id) = 0;
    // Called by playMusic after the previous music was stopped.
    virtual bool onPlayMusic(const std::string& path, bool loop) = 0;
    // Called by stopMusic and stop(1) while music is playing or paused.
    virtual void onStopMusic() = 0;
    // Called by stop(channel) for an effect channel 2-32.
    virtual void onStopChannel(int channel) = 0;
    // Called by isPlaying for a valid channel.
    virtual bool onIsPlaying(int channel) const = 0;
    // Called by setVolume after the value was clamped and recorded.
    virtual void onVolume(int channel, double volume) = 0;
    // Called by pauseAll / resumeAll when the paused state changes.
    virtual void onPause(bool paused) = 0;
    // Called by update every frame after nowMs() moved.
    virtual void onUpdate(double elapsedMs) = 0;

private:
    Trace& trace_;
    std::set<std::string> loaded_;
    std::array<double, kChannels + 1> volumes_{};  // index = channel; 0 unused
    bool musicOn_ = false;                         // a music was started and not stopped since
    std::string waitingMusic_;  // started before its file arrived (the browser fetches music)
    bool waitingLoop_ = false;
    bool paused_ = false;
    bool haveNow_ = false;
    double nowMs_ = 0;
};

// No device: keeps the same bookkeeping so the game and tests see what would play.
// A music or effect plays for its measured duration (MP3 frames or WAV header) when the
// file can be measured, else until stopped; a looping music plays until stopped. Time moves
// only through update(), so virtual-clock runs stay repeatable.
class SilentMixer : public Mixer {
public:
    explicit SilentMixer(Trace& trace);
    bool silent() const override { return true; }

    // Measured length of a file, or a negative value when it cannot be measured.
    static double measureDurationMs(const std::string& path);

protected:
    bool onLoadSound(const std::string& id, const std::string& path) override;
    int onPlaySound(const std::string& id) override;
    bool onPlayMusic(const std::string& path, bool loop) override;
    void onStopMusic() override;
    void onStopChannel(int channel) override;
    bool onIsPlaying(int channel) const override;
    void onVolume(int, double) override {}
    void onPause(bool) override {}
    void onUpdate(double elapsedMs) override;

private:
    struct Voice {
        bool playing = false;
        double remainingMs = -1;  // negative: until stopped
    };
    std::map<std::string, double> soundLengths_;  // id -> duration, negative when unknown
    std::array<Voice, kChannels + 1> voices_{};
};

}  // namespace engine
