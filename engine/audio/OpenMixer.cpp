/*
 * Builds the mixer asked for, turning an exception thrown while SdlMixer is constructed into a
 * logged error and a SilentMixer of the same format and channel count.
 */
#include "engine/audio/OpenMixer.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/audio/SilentMixer.h"
#include "engine/platform/Log.h"

namespace pm {

std::unique_ptr<Mixer> OpenMixer(MixerChoice choice, const SdlMixerOptions& options) {
    if (choice == MixerChoice::Silent) return std::make_unique<SilentMixer>();
    // Set before SdlMixer is built, since SDL reads the variable when its audio subsystem starts.
    if (choice == MixerChoice::HeadlessDevice && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    try {
        return std::make_unique<SdlMixer>(options);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; the game goes on without sound");
        return std::make_unique<SilentMixer>(AudioFormat{options.frequency, options.sampleFormat, options.channels},
                                             options.mixChannels);
    }
}

}  // namespace pm
