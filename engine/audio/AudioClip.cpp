/*
 * Encodes float samples once, at creation, into PCM bytes of the mixer's sample type, and reads
 * single samples back through the same codec. FromMono makes all its checks before it allocates
 * the clip, so a refused sound leaves nothing half built.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/SampleCodec.h"

namespace pm {

std::shared_ptr<const AudioClip> AudioClip::FromMono(std::string name, std::span<const float> samples,
                                                     const AudioFormat& mixer) {
    if (samples.empty()) throw std::invalid_argument(fmt::format("audio clip \"{}\" has no samples", name));
    // The finite test is needed beside the range test: a NaN compares false with 1 and would pass
    // the latter.
    for (size_t i = 0; i < samples.size(); ++i)
        if (!std::isfinite(samples[i]) || std::fabs(samples[i]) > 1.0f)
            throw std::invalid_argument(fmt::format(
                "audio clip \"{}\": sample {} is {}, outside -1..1; scale the sound down below full scale", name, i,
                samples[i]));
    if (!audio_detail::IsSupportedFormat(mixer.sampleFormat) || mixer.channels < 1 || mixer.frequency <= 0)
        throw std::invalid_argument(
            fmt::format("audio clip \"{}\": the mixer format ({}) is not supported", name, mixer.Describe()));

    // The constructor is private, so std::make_shared could not call it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    // The format is set before the buffer is sized from it. One channel of 16-bit samples takes 2
    // bytes a frame, so 48000 samples fill 96000 bytes.
    clip->format_ = {mixer.frequency, mixer.sampleFormat, 1};
    clip->frames_ = samples.size();
    clip->pcm_.resize(samples.size() * clip->format_.BytesPerFrame());
    // The codec is chosen once for the whole buffer, and the loop inside is compiled for its type.
    audio_detail::WithCodec(mixer.sampleFormat, [&](auto codec) {
        const int bytes = clip->format_.BytesPerSample();
        uint8_t* out = clip->pcm_.data();
        for (float s : samples) {
            decltype(codec)::Write(out, s);
            out += bytes;
        }
    });
    return clip;
}

float AudioClip::Sample(size_t frame, int channel) const {
    if (frame >= frames_ || channel < 0 || channel >= format_.channels)
        throw std::out_of_range(fmt::format("audio clip \"{}\": no sample at frame {}, channel {}", name_, frame, channel));
    const uint8_t* p = pcm_.data() + frame * format_.BytesPerFrame() + channel * format_.BytesPerSample();
    return audio_detail::WithCodec(format_.sampleFormat, [&](auto codec) { return decltype(codec)::Read(p); });
}

}  // namespace pm
