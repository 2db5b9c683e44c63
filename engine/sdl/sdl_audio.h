#pragma once

#include <memory>

#include "engine/audio/mixer.h"

namespace engine {

class Trace;

// The SDL_mixer backend, or the silent one when headless or when the audio device cannot
// be opened (one log line then; the game never stops for lack of sound).
std::unique_ptr<Mixer> makeMixer(Trace& trace, bool headless);

}  // namespace engine
