#pragma once
#include <cstdint>
#include <string>

namespace pm {

// The mixer's output format as Mix_QuerySpec reports it: clips are held in exactly this format, so
// the mixer never converts while playing.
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
