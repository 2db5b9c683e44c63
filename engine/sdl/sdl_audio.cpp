#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef QUENDO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#include <dlfcn.h>

#include <map>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {

// SDL_mixer is opened at run time, and only when a device is wanted: with its decoders and
// sound servers it is a few dozen libraries that a headless run would load for nothing.
// The header still gives the types, so each pointer has the library's exact signature and a
// misspelt name does not compile.
#define QUENDO_MIX_FUNCTIONS(X)               \
    X(init, Mix_Init)                         \
    X(quit, Mix_Quit)                         \
    X(openAudio, Mix_OpenAudio)               \
    X(closeAudio, Mix_CloseAudio)             \
    X(allocateChannels, Mix_AllocateChannels) \
    X(reserveChannels, Mix_ReserveChannels)   \
    X(loadWav, Mix_LoadWAV)                   \
    X(freeChunk, Mix_FreeChunk)               \
    X(loadMus, Mix_LoadMUS)                   \
    X(freeMusic, Mix_FreeMusic)               \
    X(playChannel, Mix_PlayChannel)           \
    X(playMusic, Mix_PlayMusic)               \
    X(haltChannel, Mix_HaltChannel)           \
    X(haltMusic, Mix_HaltMusic)               \
    X(playing, Mix_Playing)                   \
    X(playingMusic, Mix_PlayingMusic)         \
    X(volume, Mix_Volume)                     \
    X(volumeMusic, Mix_VolumeMusic)           \
    X(pause, Mix_Pause)                       \
    X(pauseMusic, Mix_PauseMusic)             \
    X(resume, Mix_Resume)                     \
    X(resumeMusic, Mix_ResumeMusic)

struct MixApi {
#define QUENDO_MIX_POINTER(member, symbol) decltype(&symbol) member = nullptr;
    QUENDO_MIX_FUNCTIONS(QUENDO_MIX_POINTER)
#undef QUENDO_MIX_POINTER
    std::string error;  // why the library is unusable; empty when every function was found
};

MixApi loadMixApi() {
    MixApi api;
    void* library = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        api.error = why ? why : "cannot open libSDL2_mixer-2.0.so.0";
        return api;
    }
#define QUENDO_MIX_RESOLVE(member, symbol)                                           \
    if (api.error.empty()) {                                                         \
        api.member = reinterpret_cast<decltype(&symbol)>(::dlsym(library, #symbol)); \
        if (!api.member) api.error = "libSDL2_mixer-2.0.so.0 lacks " #symbol;        \
    }
    QUENDO_MIX_FUNCTIONS(QUENDO_MIX_RESOLVE)
#undef QUENDO_MIX_RESOLVE
    // Never closed: the libraries below it (glib, sound servers) do not survive unloading.
    return api;
}

#undef QUENDO_MIX_FUNCTIONS

// Opened once per process; a failure is kept too, so it is logged the same way each time.
const MixApi& mixApi() {
    static const MixApi api = loadMixApi();
    return api;
}

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { mixApi().freeChunk(chunk); }
};
struct MusicFree {
    void operator()(Mix_Music* music) const { mixApi().freeMusic(music); }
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
    SdlMixer(Trace& trace, const MixApi& mix) : Mixer(trace), mix_(mix) {
        mix_.allocateChannels(kChannels);
        mix_.reserveChannels(1);
    }

    ~SdlMixer() override {
        mix_.haltChannel(-1);
        mix_.haltMusic();
        chunks_.clear();
        music_.reset();
        mix_.closeAudio();
        mix_.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool silent() const override { return false; }

protected:
    bool onLoadSound(const std::string& id, const std::string& path) override {
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk(mix_.loadWav(path.c_str()));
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
        const int channel = mix_.playChannel(-1, found->second.get(), 0);
        if (channel < 0) return -1;
        if (paused()) mix_.pause(channel);
        return channel + 1;
    }

    bool onPlayMusic(const std::string& path, bool loop) override {
        music_.reset(mix_.loadMus(path.c_str()));
        if (!music_) {
            logLine("audio: cannot open " + path + ": " + Mix_GetError());
            return false;
        }
        // 1 plays once in every SDL_mixer 2 release.
        if (mix_.playMusic(music_.get(), loop ? -1 : 1) != 0) {
            logLine(std::string("audio: cannot play music: ") + Mix_GetError());
            music_.reset();
            return false;
        }
        if (paused()) mix_.pauseMusic();
        return true;
    }

    void onStopMusic() override {
        mix_.haltMusic();
        music_.reset();
    }

    void onStopChannel(int channel) override { mix_.haltChannel(sdlChannel(channel)); }

    bool onIsPlaying(int channel) const override {
        if (channel == kMusicChannel) return music_ && mix_.playingMusic() != 0;
        return mix_.playing(sdlChannel(channel)) != 0;
    }

    void onVolume(int channel, double volume) override {
        if (channel == kMusicChannel) {
            mix_.volumeMusic(toSdlVolume(volume));
        } else {
            mix_.volume(sdlChannel(channel), toSdlVolume(volume));
        }
    }

    void onPause(bool pause) override {
        if (pause) {
            mix_.pause(-1);
            mix_.pauseMusic();
        } else {
            mix_.resume(-1);
            mix_.resumeMusic();
        }
    }

    void onUpdate(double) override {}

private:
    const MixApi& mix_;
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
    const MixApi& mix = mixApi();
    if (!mix.error.empty()) {
        logLine("audio: no SDL_mixer, playing silently: " + mix.error);
        return std::make_unique<SilentMixer>(trace);
    }
#ifdef QUENDO_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
        return std::make_unique<SilentMixer>(trace);
    }
    if ((mix.init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logLine(std::string("audio: no MP3 decoder: ") + Mix_GetError());
    }
    if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine(std::string("audio: no sound device, playing silently (") + Mix_GetError() + ")");
        mix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentMixer>(trace);
    }
    return std::make_unique<SdlMixer>(trace, mix);
}

}  // namespace engine
