// Start-up cost and memory of the synthesised sound bank, and what one voice costs the audio thread
// per device buffer (at pitch 1 and at a pitch that needs interpolation).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/SdlMixer.h"
#include "game/core/SoundBank.h"

namespace {

void SoundBankSynthesis(benchmark::State& state) {
    const pm::AudioFormat format{static_cast<int>(state.range(0)), AUDIO_S16SYS, 2};
    size_t bytes = 0;
    // The bank's own work, sound by sound: a SoundBank made again in the same format reuses the clips.
    for (auto _ : state) {
        bytes = 0;
        for (pm::game::Sound s : pm::game::SoundBank::All())
            bytes += pm::AudioClip::FromMono(pm::game::SoundBank::Name(s), pm::game::SynthesiseSound(s, format.frequency), format)->Bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bank_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(SoundBankSynthesis)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

void VoiceRender(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pm::SdlMixer mixer;
    const pm::game::SoundBank bank(mixer.Format());
    const float pitch = static_cast<float>(state.range(0)) / 100.0f;
    mixer.Play(0, bank.Clip(pm::game::Sound::EngineLoop), true, pitch, 1.0f);
    mixer.SetPaused(0, true);  // the audio thread leaves a paused channel alone: only we render it
    const int frames = 1024;
    std::vector<uint8_t> buffer(static_cast<size_t>(frames) * mixer.Format().BytesPerFrame());
    for (auto _ : state) {
        mixer.RenderForMeasure(0, buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
    // Share of one core a voice takes in real time at the mixer's rate.
    const double secondsPerBuffer = static_cast<double>(frames) / mixer.Format().frequency;
    state.counters["buffers_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["buffer_ms_of_audio"] = secondsPerBuffer * 1000;
}
BENCHMARK(VoiceRender)->Arg(100)->Arg(137)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
