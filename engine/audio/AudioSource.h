#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"

namespace pm {

class AudioListener;

// Plays one clip on its object: play, stop, pause, loop, volume, pitch, and whether the listener's
// pause applies to it. Needs the engine's AudioListener service. Disabling the source stops it; a
// source set to play on awake starts its clip each time it is enabled (so when its scene loads).
class AudioSource : public Behaviour {
public:
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 4.0f;

    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
    ~AudioSource() override;

    // A new clip stops what plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    // Starts the clip from its beginning (restarting it if it plays). An error line names the object
    // when there is no clip, no listener, no free channel, or the source is not active and enabled.
    void Play();
    void Stop();
    // Holds the clip where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    // True while the clip sounds or is held by the listener's pause; false when stopped, played out
    // or paused by Pause().
    bool IsPlaying() const;
    // True while the clip can be heard: playing, not held by the listener's pause or the app's
    // suspension, at a volume above 0 (its own and the listener's).
    bool Audible() const;

    // Plays from the start in the enabled hook. Set it before the source is enabled (in the builder).
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool PlayOnAwake() const { return playOnAwake_; }
    // Applies from the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // 0..1, clamped; applies at once.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Playback rate, kMinPitch..kMaxPitch (clamped); applies at once, so a loop can follow a value.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    void SetIgnoreListenerPause(bool ignore);
    bool IgnoreListenerPause() const { return ignoreListenerPause_; }

    // The mixer channel in use, or -1 (tests look at the mixer through it).
    int Channel() const { return channel_; }

protected:
    void OnEnabled() override {
        if (playOnAwake_) Play();
    }
    void OnDisabled() override { Stop(); }

private:
    friend class AudioListener;
    AudioListener* FindListener(const char* operation);
    void Start();
    void ApplyPause();
    void ApplyVolume();
    void ChannelEnded();
    void Detach();

    std::shared_ptr<const AudioClip> clip_;
    bool playOnAwake_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool ignoreListenerPause_ = false;

    AudioListener* listener_ = nullptr;  // while it holds a channel or is held
    int channel_ = -1;
    bool held_ = false;
    bool selfPaused_ = false;
};

}  // namespace pm
