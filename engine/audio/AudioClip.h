#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace pm {

// A sound held in memory as PCM in the mixer's format, ready to play without conversion. Clips are
// shared: a playing channel keeps its clip alive until the channel has stopped.
class AudioClip {
public:
    // Converts mono samples at format.frequency to the format's sample type and channels. Throws
    // std::invalid_argument naming the clip for no samples, or a sample that is not finite or lies
    // outside -1..1 (synthesis that clips is a fault to fix, not to hide).
    static std::shared_ptr<const AudioClip> FromMono(std::string name, std::span<const float> samples,
                                                     const AudioFormat& format);

    const std::string& Name() const { return name_; }
    const AudioFormat& Format() const { return format_; }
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
