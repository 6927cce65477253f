#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace pm {

// A mono sound held in memory as PCM of the mixer's rate and sample type: the mixer plays it on each
// of its output channels as it mixes, so a stereo device costs no second copy. Clips are shared: a
// playing channel keeps its clip alive until the channel has stopped.
class AudioClip {
public:
    // Converts mono samples at mixer.frequency to the mixer's sample type, in one channel. Throws
    // std::invalid_argument naming the clip for no samples, or a sample that is not finite or lies
    // outside -1..1 (synthesis that clips is a fault to fix, not to hide).
    static std::shared_ptr<const AudioClip> FromMono(std::string name, std::span<const float> samples,
                                                     const AudioFormat& mixer);

    const std::string& Name() const { return name_; }
    // The mixer's rate and sample type, one channel.
    const AudioFormat& Format() const { return format_; }
    // Whether a mixer of `mixer` format plays this clip as it is stored.
    bool PlaysOn(const AudioFormat& mixer) const {
        return mixer.frequency == format_.frequency && mixer.sampleFormat == format_.sampleFormat;
    }
    size_t Frames() const { return frames_; }
    double Seconds() const { return static_cast<double>(frames_) / format_.frequency; }
    const uint8_t* Data() const { return pcm_.data(); }
    size_t Bytes() const { return pcm_.size(); }
    // One stored sample read back as a float in -1..1 (checks and analysis, not the mixing path).
    float Sample(size_t frame, int channel) const;

private:
    AudioClip() = default;
    std::string name_;
    AudioFormat format_;
    size_t frames_ = 0;
    std::vector<uint8_t> pcm_;
};

}  // namespace pm
