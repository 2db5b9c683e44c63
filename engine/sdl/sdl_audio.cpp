#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif
#ifdef QUENDO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/automation/trace.h"
#include "engine/log.h"

namespace engine {

namespace {

// SDL_mixer and its decoders are some forty libraries: a window opens it on a thread of its
// own while the first frames are drawn. The browser links it.
struct MixApi {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;

    // False with `error` set when SDL_mixer cannot be opened.
    bool open(std::string& error) {
#ifdef __EMSCRIPTEN__
        Init = &Mix_Init, Quit = &Mix_Quit, OpenAudio = &Mix_OpenAudio;
        CloseAudio = &Mix_CloseAudio, AllocateChannels = &Mix_AllocateChannels;
        ReserveChannels = &Mix_ReserveChannels, LoadWAV_RW = &Mix_LoadWAV_RW;
        LoadMUS_RW = &Mix_LoadMUS_RW, FreeChunk = &Mix_FreeChunk, FreeMusic = &Mix_FreeMusic;
        PlayChannelTimed = &Mix_PlayChannelTimed, PlayMusic = &Mix_PlayMusic;
        HaltChannel = &Mix_HaltChannel, HaltMusic = &Mix_HaltMusic, Pause = &Mix_Pause;
        Resume = &Mix_Resume, PauseMusic = &Mix_PauseMusic, ResumeMusic = &Mix_ResumeMusic;
        Playing = &Mix_Playing, PlayingMusic = &Mix_PlayingMusic, Volume = &Mix_Volume;
        VolumeMusic = &Mix_VolumeMusic;
        (void)error;
        return true;
#else
        void* library = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            error = "libSDL2_mixer-2.0.so.0 cannot be opened";
            return false;
        }
        bool all = true;
        auto get = [&](auto& fn, const char* symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(library, symbol));
            all = all && fn != nullptr;
        };
        get(Init, "Mix_Init");
        get(Quit, "Mix_Quit");
        get(OpenAudio, "Mix_OpenAudio");
        get(CloseAudio, "Mix_CloseAudio");
        get(AllocateChannels, "Mix_AllocateChannels");
        get(ReserveChannels, "Mix_ReserveChannels");
        get(LoadWAV_RW, "Mix_LoadWAV_RW");
        get(LoadMUS_RW, "Mix_LoadMUS_RW");
        get(FreeChunk, "Mix_FreeChunk");
        get(FreeMusic, "Mix_FreeMusic");
        get(PlayChannelTimed, "Mix_PlayChannelTimed");
        get(PlayMusic, "Mix_PlayMusic");
        get(HaltChannel, "Mix_HaltChannel");
        get(HaltMusic, "Mix_HaltMusic");
        get(Pause, "Mix_Pause");
        get(Resume, "Mix_Resume");
        get(PauseMusic, "Mix_PauseMusic");
        get(ResumeMusic, "Mix_ResumeMusic");
        get(Playing, "Mix_Playing");
        get(PlayingMusic, "Mix_PlayingMusic");
        get(Volume, "Mix_Volume");
        get(VolumeMusic, "Mix_VolumeMusic");
        if (!all) error = "libSDL2_mixer-2.0.so.0 lacks a function the game uses";
        return all;
#endif
    }
    Mix_Chunk* loadWav(const std::string& path) const {
        return LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    }
};

int toSdlVolume(double volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// SDL channel 0 is reserved and never picked, so the game's effect channel n is SDL's n - 1
// and channel 1 stays the music's, as the game counts them.
int sdlChannel(int channel) {
    return channel - 1;
}

#ifdef QUENDO_HAVE_ALSA
// Without a sound card ALSA prints a screenful of configuration errors while SDL probes it;
// the one line below says the same. SDL opens the same libasound, so the handler holds.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// The sound device and SDL_mixer start on a thread while the first frames are drawn; until
// they are there, sounds are noted (effects asked for meanwhile are dropped, the music starts
// late) and the bookkeeping of Mixer goes on as if they played.
class SdlMixer : public Mixer {
public:
    explicit SdlMixer(Trace& trace) : Mixer(trace) {
#ifdef __EMSCRIPTEN__
        openDevice();
        waitForDevice();
#else
        opener_ = std::thread([this] { openDevice(); });
#endif
    }
    ~SdlMixer() override {
        if (opener_.joinable()) opener_.join();
        if (state_ != State::Open) {
            std::lock_guard lock(mutex_);
            for (auto& [id, chunk] : openedChunks_) mix_.FreeChunk(chunk);
            if (state_ == State::Opening && deviceOpen_) closeDevice();
            return;
        }
        mix_.HaltChannel(-1);
        mix_.HaltMusic();
        for (auto& [id, chunk] : chunks_) mix_.FreeChunk(chunk);
        if (music_) mix_.FreeMusic(music_);
        closeDevice();
    }
    bool silent() const override {
        return state_ != State::Open;
    }
    void waitForDevice() override {
        if (state_ != State::Opening) return;
        if (opener_.joinable()) opener_.join();
        takeOpened();
    }

protected:
    // Until the device is open (and for good when it cannot be), a silent mixer keeps the
    // bookkeeping: what the game asks is noted for the device as well.
    bool onLoadSound(const std::string& id, const std::string& path) override {
        if (state_ == State::Open) return load(id, path);
        if (!quiet_.loadSound(id, path)) return false;
        if (state_ == State::Opening) {
            std::lock_guard lock(mutex_);
            // The opener loads what is noted before it is done; the rest loads once it is.
            waitingSounds_.emplace_back(id, path);
        }
        return true;
    }
    int onPlaySound(const std::string& id) override {
        if (state_ != State::Open) return quiet_.playSound(id);
        const auto found = chunks_.find(id);
        if (found == chunks_.end()) return -1;
        const int channel = mix_.PlayChannelTimed(-1, found->second, 0, -1);
        if (channel < 0) return -1;
        if (paused()) mix_.Pause(channel);
        return channel + 1;
    }
    bool onPlayMusic(const std::string& path, bool loop) override {
        if (state_ != State::Open) {
            if (!quiet_.playMusic(path, loop)) return false;
            pendingMusic_ = path;
            pendingLoop_ = loop;
            return true;
        }
        return startMusic(path, loop);
    }
    void onStopMusic() override {
        pendingMusic_.clear();
        if (state_ != State::Open) {
            quiet_.stopMusic();
            return;
        }
        mix_.HaltMusic();
        if (music_) mix_.FreeMusic(music_);
        music_ = nullptr;
    }
    void onStopChannel(int channel) override {
        if (state_ != State::Open) {
            quiet_.stop(channel);
            return;
        }
        mix_.HaltChannel(sdlChannel(channel));
    }
    bool onIsPlaying(int channel) const override {
        if (state_ != State::Open) return quiet_.isPlaying(channel);
        if (channel == kMusicChannel) return music_ && mix_.PlayingMusic() != 0;
        return mix_.Playing(sdlChannel(channel)) != 0;
    }
    void onVolume(int channel, double volume) override {
        if (state_ != State::Open) return;  // the device takes Mixer's volumes when it opens
        if (channel == kMusicChannel) {
            mix_.VolumeMusic(toSdlVolume(volume));
        } else {
            mix_.Volume(sdlChannel(channel), toSdlVolume(volume));
        }
    }
    void onPause(bool pause) override {
        if (state_ != State::Open) {
            if (pause) {
                quiet_.pauseAll();
            } else {
                quiet_.resumeAll();
            }
            return;
        }
        if (pause) {
            mix_.Pause(-1);
            mix_.PauseMusic();
        } else {
            mix_.Resume(-1);
            mix_.ResumeMusic();
        }
    }
    void onUpdate(double) override {
        if (state_ == State::Opening && opened_) waitForDevice();
        if (state_ != State::Open) quiet_.update(nowMs());
    }

private:
    enum class State { Opening, Open, Failed };

    // On the opener thread: touches only the library, the device and the noted sounds.
    void openDevice() {
        std::string error;
        if (!mix_.open(error)) {
            openError_ = "audio: " + error + ", playing silently";
        } else {
#ifdef QUENDO_HAVE_ALSA
            snd_lib_error_set_handler(quietAlsa);
#endif
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                openError_ = std::string("audio: no sound device, playing silently (") +
                             SDL_GetError() + ")";
            } else {
                if ((mix_.Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
                    mp3Error_ = std::string("audio: no MP3 decoder: ") + SDL_GetError();
                }
                if (mix_.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                    openError_ = std::string("audio: no sound device, playing silently (") +
                                 SDL_GetError() + ")";
                    mix_.Quit();
                    SDL_QuitSubSystem(SDL_INIT_AUDIO);
                } else {
                    deviceOpen_ = true;
                    mix_.AllocateChannels(kChannels);
                    mix_.ReserveChannels(1);
                    for (;;) {
                        std::pair<std::string, std::string> next;
                        {
                            std::lock_guard lock(mutex_);
                            if (waitingSounds_.empty()) break;
                            next = std::move(waitingSounds_.front());
                            waitingSounds_.erase(waitingSounds_.begin());
                        }
                        Mix_Chunk* chunk = mix_.loadWav(next.second);
                        std::lock_guard lock(mutex_);
                        if (chunk) {
                            openedChunks_.emplace_back(next.first, chunk);
                        } else {
                            loadErrors_.push_back("audio: cannot load " + next.second + ": " +
                                                  SDL_GetError());
                        }
                    }
                }
            }
        }
        opened_ = true;
    }

    // On the loop's thread once the opener is done: the device takes over what was noted.
    void takeOpened() {
        if (!mp3Error_.empty()) logLine(mp3Error_);
        if (!deviceOpen_) {
            logLine(openError_);
            state_ = State::Failed;
            pendingMusic_.clear();
            std::lock_guard lock(mutex_);
            waitingSounds_.clear();
            return;
        }
        std::vector<std::pair<std::string, std::string>> late;
        {
            std::lock_guard lock(mutex_);
            for (auto& [id, chunk] : openedChunks_) {
                if (auto old = chunks_.find(id); old != chunks_.end()) mix_.FreeChunk(old->second);
                chunks_[id] = chunk;
            }
            openedChunks_.clear();
            late = std::move(waitingSounds_);
            waitingSounds_.clear();
            for (const std::string& e : loadErrors_) logLine(e);
            loadErrors_.clear();
        }
        state_ = State::Open;
        for (const auto& [id, path] : late) load(id, path);
        for (int channel = 1; channel <= kChannels; ++channel) onVolume(channel, volume(channel));
        if (!pendingMusic_.empty()) {
            const std::string path = std::exchange(pendingMusic_, {});
            startMusic(path, pendingLoop_);
        }
        if (paused()) onPause(true);
    }

    bool load(const std::string& id, const std::string& path) {
        Mix_Chunk* chunk = mix_.loadWav(path);
        if (!chunk) {
            logLine("audio: cannot load " + path + ": " + SDL_GetError());
            return false;
        }
        if (auto old = chunks_.find(id); old != chunks_.end()) mix_.FreeChunk(old->second);
        chunks_[id] = chunk;
        return true;
    }

    bool startMusic(const std::string& path, bool loop) {
        if (music_) mix_.FreeMusic(music_);
        // Known by its content, not its name: the browser's copies are Ogg Vorbis under the
        // game's own file names.
        music_ = mix_.LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!music_) {
            logLine("audio: cannot open " + path + ": " + SDL_GetError());
            return false;
        }
        // 1 plays once in every SDL_mixer 2 release.
        if (mix_.PlayMusic(music_, loop ? -1 : 1) != 0) {
            logLine(std::string("audio: cannot play music: ") + SDL_GetError());
            mix_.FreeMusic(music_);
            music_ = nullptr;
            return false;
        }
        if (paused()) mix_.PauseMusic();
        return true;
    }

    void closeDevice() {
        mix_.CloseAudio();
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    MixApi mix_;
    Trace quietTrace_;  // never opened: the real trace is written by this mixer
    SilentMixer quiet_{quietTrace_};
    State state_ = State::Opening;
    std::thread opener_;
    std::atomic<bool> opened_{false};
    bool deviceOpen_ = false;  // written by the opener before opened_
    std::string openError_, mp3Error_;
    std::mutex mutex_;  // guards the three lists below
    std::vector<std::pair<std::string, std::string>> waitingSounds_;
    std::vector<std::pair<std::string, Mix_Chunk*>> openedChunks_;
    std::vector<std::string> loadErrors_;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string pendingMusic_;
    bool pendingLoop_ = false;
};

}  // namespace

std::unique_ptr<Mixer> makeMixer(Trace& trace, bool headless) {
    if (headless) return std::make_unique<SilentMixer>(trace);
    return std::make_unique<SdlMixer>(trace);
}

}  // namespace engine
