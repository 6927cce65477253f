#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"

namespace pm {

// The mixer the audio listener drives: numbered channels that each play one clip. Two
// implementations: SdlMixer (SDL2_mixer, the real device or SDL's dummy/disk driver) and SilentMixer
// (no device: the same channel states, advanced by the frame's real time). Main thread only.
class Mixer {
public:
    virtual ~Mixer() = default;

    // The format clips are made for (AudioClip::FromMono): its rate and sample type, in one channel.
    virtual AudioFormat Format() const = 0;
    virtual int ChannelCount() const = 0;

    // Starts `clip` on `channel` from its beginning, replacing whatever the channel played, unpaused.
    // Pitch scales the playback rate (and so the length); volume is 0..1.
    virtual void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float pitch, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetPaused(int channel, bool paused) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual void SetPitch(int channel, float pitch) = 0;

    // True from Play until the clip has played out (a one-shot) or Stop; paused channels are playing.
    virtual bool IsPlaying(int channel) const = 0;
    virtual bool IsPaused(int channel) const = 0;
    // The channel's volume as the mixer holds it, 0..1 (SDL_mixer keeps steps of 1/128).
    virtual float Volume(int channel) const = 0;

    // Once a frame, before anything asks IsPlaying: ends one-shots that have played out.
    // `realSeconds` is the frame's real time (the silent mixer's only clock).
    virtual void Update(double realSeconds) = 0;
};

}  // namespace pm
