/*
 * Derives sample width, number kind and sign from the SDL format value with SDL's own macros; a
 * 16-bit format gives 2 bytes per sample.
 */
#include "engine/audio/AudioFormat.h"

#include <SDL2/SDL_audio.h>
#include <fmt/format.h>

namespace pm {

int AudioFormat::BytesPerSample() const { return SDL_AUDIO_BITSIZE(sampleFormat) / 8; }

std::string AudioFormat::Describe() const {
    const char* kind = SDL_AUDIO_ISFLOAT(sampleFormat) ? "f" : (SDL_AUDIO_ISSIGNED(sampleFormat) ? "s" : "u");
    return fmt::format("{} Hz, {}{}, {} channel{}", frequency, kind, SDL_AUDIO_BITSIZE(sampleFormat), channels,
                       channels == 1 ? "" : "s");
}

}  // namespace pm
