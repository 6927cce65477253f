#pragma once
#include <vector>

#include <SDL2/SDL_audio.h>

#include "engine/audio/Mixer.h"

namespace pm {

// A mixer with no device: channels keep the states a real one would (playing, paused, volume, pitch),
// and one-shots end after their length at their pitch, counted in the real time passed to Update.
class SilentMixer final : public Mixer {
public:
    explicit SilentMixer(AudioFormat format = {48000, AUDIO_S16SYS, 2}, int channels = 32);

    AudioFormat Format() const override { return format_; }
    int ChannelCount() const override { return static_cast<int>(channels_.size()); }
    void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float pitch, float volume) override;
    void Stop(int channel) override;
    void SetPaused(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;
    void SetPitch(int channel, float pitch) override;
    bool IsPlaying(int channel) const override;
    bool IsPaused(int channel) const override;
    float Volume(int channel) const override { return At(channel).volume; }
    void Update(double realSeconds) override;

    float Pitch(int channel) const { return At(channel).pitch; }

private:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        bool paused = false;
        float pitch = 1.0f;
        float volume = 1.0f;
        double position = 0;  // frames of the clip
    };
    Channel& At(int channel);
    const Channel& At(int channel) const;

    AudioFormat format_;
    std::vector<Channel> channels_;
};

}  // namespace pm
