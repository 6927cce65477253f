#pragma once
#include <cstdint>
#include <string>

namespace pm {

// A PCM format: the mixer's output as Mix_QuerySpec reports it, or a clip's (the mixer's rate and
// sample type, in one channel), so that the mixer never converts a sample type or rate while playing.
struct AudioFormat {
    int frequency = 0;           // frames per second
    uint16_t sampleFormat = 0;   // an SDL AUDIO_* value
    int channels = 0;            // interleaved, 1 or 2 on the devices we ship on

    int BytesPerSample() const;
    int BytesPerFrame() const { return BytesPerSample() * channels; }
    // "48000 Hz, f32, 2 channels": for error lines.
    std::string Describe() const;
    bool operator==(const AudioFormat&) const = default;
};

}  // namespace pm
