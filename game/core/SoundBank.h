#pragma once
#include <array>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"

namespace pm::game {

// Every sound of the game, synthesised when the game starts (no recorded audio ships with it).
enum class Sound {
    ButtonClick,
    LevelTap,
    ArrowSwish,
    CountdownBeep,
    GoSignal,
    EngineLoop,
    CoinTick,
    CoinTotal,
    WinJingle,
    LoseJingle,
    CameraShutter,
    CrowdCheer,
    MenuMusic,
    RaceMusic,
};

// The game's named sounds as clips in the mixer's format. Each is normalised to kPeak, carries no DC
// offset, and either fades in and out (one-shots) or wraps onto itself sample for sample (loops: the
// engine and the two music tracks), so nothing clicks.
class SoundBank {
public:
    static constexpr float kPeak = 0.8f;  // about -2 dBFS: headroom for several sounds at once
    static constexpr size_t kCount = static_cast<size_t>(Sound::RaceMusic) + 1;

    // Synthesises every sound at format.frequency on a worker thread (a few tens of milliseconds),
    // so the game's start does not wait for it.
    explicit SoundBank(const AudioFormat& format);
    ~SoundBank();

    // Waits for the synthesis the first time, if it is still running.
    const std::shared_ptr<const AudioClip>& Clip(Sound sound) const { return clips_.get()[static_cast<size_t>(sound)]; }

    static std::span<const Sound> All();
    static const char* Name(Sound sound);
    static bool IsLoop(Sound sound);
    // The engine loop's pitch for a speed from 0 (idle) to 1 (top speed), for AudioSource::SetPitch.
    static float EnginePitch(float speedFraction);

private:
    using Clips = std::array<std::shared_ptr<const AudioClip>, kCount>;
    std::shared_future<Clips> clips_;
};

// The mono samples of one sound at `frequency`, finished (DC removed, fades, peak at kPeak).
std::vector<float> SynthesiseSound(Sound sound, int frequency);

}  // namespace pm::game
