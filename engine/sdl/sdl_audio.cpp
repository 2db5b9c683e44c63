#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef QUENDO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <map>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicFree {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

int toSdlVolume(double volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5);
}

// SDL channel 0 is reserved and never picked, so the game's effect channel n is SDL's n - 1
// and channel 1 stays the music's, as the game counts them.
int sdlChannel(int channel) {
    return channel - 1;
}

class SdlMixer : public Mixer {
public:
    explicit SdlMixer(Trace& trace) : Mixer(trace) {
        Mix_AllocateChannels(kChannels);
        Mix_ReserveChannels(1);
    }

    ~SdlMixer() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        chunks_.clear();
        music_.reset();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool silent() const override { return false; }

protected:
    bool onLoadSound(const std::string& id, const std::string& path) override {
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk) {
            logLine("audio: cannot load " + path + ": " + Mix_GetError());
            return false;
        }
        chunks_[id] = std::move(chunk);
        return true;
    }

    int onPlaySound(const std::string& id) override {
        const auto found = chunks_.find(id);
        if (found == chunks_.end()) return -1;
        const int channel = Mix_PlayChannel(-1, found->second.get(), 0);
        if (channel < 0) return -1;
        if (paused()) Mix_Pause(channel);
        return channel + 1;
    }

    bool onPlayMusic(const std::string& path, bool loop) override {
        // Known by its content, not its name: the browser's copies are Ogg Vorbis under the
        // game's own file names.
        music_.reset(Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
        if (!music_) {
            logLine("audio: cannot open " + path + ": " + Mix_GetError());
            return false;
        }
        // 1 plays once in every SDL_mixer 2 release.
        if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0) {
            logLine(std::string("audio: cannot play music: ") + Mix_GetError());
            music_.reset();
            return false;
        }
        if (paused()) Mix_PauseMusic();
        return true;
    }

    void onStopMusic() override {
        Mix_HaltMusic();
        music_.reset();
    }

    void onStopChannel(int channel) override { Mix_HaltChannel(sdlChannel(channel)); }

    bool onIsPlaying(int channel) const override {
        if (channel == kMusicChannel) return music_ && Mix_PlayingMusic() != 0;
        return Mix_Playing(sdlChannel(channel)) != 0;
    }

    void onVolume(int channel, double volume) override {
        if (channel == kMusicChannel) {
            Mix_VolumeMusic(toSdlVolume(volume));
        } else {
            Mix_Volume(sdlChannel(channel), toSdlVolume(volume));
        }
    }

    void onPause(bool pause) override {
        if (pause) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

    void onUpdate(double) override {}

private:
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::unique_ptr<Mix_Music, MusicFree> music_;
};

#ifdef QUENDO_HAVE_ALSA
// Without a sound card ALSA prints a screenful of configuration errors while SDL probes it;
// the one line below says the same. SDL opens the same libasound, so the handler holds.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

std::unique_ptr<Mixer> makeMixer(Trace& trace, bool headless) {
    if (headless) return std::make_unique<SilentMixer>(trace);
#ifdef QUENDO_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
        return std::make_unique<SilentMixer>(trace);
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logLine(std::string("audio: no MP3 decoder: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine(std::string("audio: no sound device, playing silently (") + Mix_GetError() + ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentMixer>(trace);
    }
    return std::make_unique<SdlMixer>(trace);
}

}  // namespace engine
