#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include <SDL2/SDL_mixer.h>

#include "engine/audio/Mixer.h"

namespace pm {

struct SdlMixerOptions {
    int frequency = 48000;
    uint16_t sampleFormat = AUDIO_S16SYS;
    int channels = 2;
    int bufferFrames = 1024;  // device buffer: about 21 ms at 48 kHz
    int mixChannels = 32;
};

// The mixer on SDL2_mixer. Every channel plays a silent looping carrier chunk, and a channel effect
// writes the clip into the stream from its own read position, its one channel on every output
// channel: that gives a pitch that can follow a value while playing and loops that wrap
// sample-exactly. The effect runs on the audio thread and
// only flags a one-shot that has played out; Update (main thread) halts it. Only one may be open.
class SdlMixer final : public Mixer {
public:
    // Throws std::runtime_error naming the audio driver and the way out when the device cannot open.
    explicit SdlMixer(const SdlMixerOptions& options = {});
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    AudioFormat Format() const override { return format_; }
    int ChannelCount() const override { return channelCount_; }
    void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float pitch, float volume) override;
    void Stop(int channel) override;
    void SetPaused(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;
    void SetPitch(int channel, float pitch) override;
    bool IsPlaying(int channel) const override;
    bool IsPaused(int channel) const override;
    float Volume(int channel) const override;
    void Update(double realSeconds) override;

    // Mixes `frames` of one channel's voice into `out` as the audio thread would (benchmarks).
    void RenderForMeasure(int channel, uint8_t* out, int bytes) { Render(channel, out, bytes); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // main thread; kept until the channel has halted
        const uint8_t* data = nullptr;
        size_t frames = 0;
        bool loop = false;
        double position = 0;  // audio thread, in frames of the clip
        std::atomic<float> pitch{1.0f};
        std::atomic<bool> playedOut{false};  // set by the effect, read by Update
        std::atomic<bool> finished{false};   // set by Mix_ChannelFinished, read by Update
    };

    static void SDLCALL EffectCallback(int channel, void* stream, int len, void* self);
    static void SDLCALL FinishedCallback(int channel);
    void Render(int channel, uint8_t* stream, int bytes);
    void Halt(int channel);
    Voice& At(int channel) const;

    AudioFormat format_;
    std::vector<uint8_t> carrierPcm_;
    Mix_Chunk* carrier_ = nullptr;
    int channelCount_ = 0;
    std::unique_ptr<Voice[]> voices_;  // atomics: neither copied nor moved once made
};

}  // namespace pm
