#pragma once
#include <memory>

#include "engine/audio/Mixer.h"
#include "engine/audio/SdlMixer.h"

namespace pm {

enum class MixerChoice {
    Device,          // SDL2_mixer on the audio device
    HeadlessDevice,  // SDL2_mixer on SDL's dummy driver, unless SDL_AUDIODRIVER names one (disk records)
    Silent,          // no SDL audio at all
};

// The mixer for this run. When the device cannot open, the error log says why and how to run
// without it, and the game goes on with the silent mixer: a phone with its audio taken by another
// app must still play.
std::unique_ptr<Mixer> OpenMixer(MixerChoice choice, const SdlMixerOptions& options = {});

}  // namespace pm
