#pragma once
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/object/Engine.h"

namespace pm {

class AudioSource;

// The one listener of the game: a global pause and a global volume over every audio source. It is
// the engine's audio service (engine.Service<AudioListener>()) and hands mixer channels to sources.
//
// Pause: each channel whose source does not ignore the listener pause is paused; a source that is
// played during the pause is held and starts when the pause ends. Sources that ignore it (music,
// result sounds) play on. The volume multiplies every source's own volume.
class AudioListener {
public:
    // Provides itself to `engine` and joins its frames; `mixer` must outlive it.
    AudioListener(Engine& engine, Mixer& mixer);
    ~AudioListener();
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // 0..1 (clamped); a value that is not a number is refused with an error line.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // The application went to the background: every channel holds, whatever ignores the listener
    // pause, until it comes back (the OS pause stops frames, not the audio thread).
    void SetSuspended(bool suspended);
    bool Suspended() const { return suspended_; }

    Mixer& GetMixer() const { return mixer_; }

private:
    friend class AudioSource;
    // A free channel for `source`, or -1 when every channel is busy.
    int Acquire(AudioSource& source);
    void Release(int channel);
    void Hold(AudioSource& source);
    void Unhold(AudioSource& source);
    void Forget(AudioSource& source);
    void Update();

    Engine& engine_;
    Mixer& mixer_;
    Engine::SystemId system_;
    std::vector<AudioSource*> owners_;  // by channel; null when free
    std::vector<AudioSource*> held_;    // played during the pause, in the order they were played
    bool paused_ = false;
    bool suspended_ = false;
    float volume_ = 1.0f;
};

}  // namespace pm
