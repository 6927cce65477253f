#include "game/core/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pm::game {
namespace {

constexpr double kTwoPi = 6.283185307179586;

struct SoundInfo {
    Sound sound;
    const char* name;
    bool loop;
};

constexpr std::array<SoundInfo, SoundBank::kCount> kSounds{{
    {Sound::ButtonClick, "button click", false},
    {Sound::LevelTap, "level tap", false},
    {Sound::ArrowSwish, "arrow swish", false},
    {Sound::CountdownBeep, "countdown beep", false},
    {Sound::GoSignal, "go signal", false},
    {Sound::EngineLoop, "engine loop", true},
    {Sound::CoinTick, "coin tick", false},
    {Sound::CoinTotal, "coin total", false},
    {Sound::WinJingle, "win jingle", false},
    {Sound::LoseJingle, "lose jingle", false},
    {Sound::CameraShutter, "camera shutter", false},
    {Sound::CrowdCheer, "crowd cheer", false},
    {Sound::MenuMusic, "menu music", true},
    {Sound::RaceMusic, "race music", true},
}};

const SoundInfo& Info(Sound sound) { return kSounds.at(static_cast<size_t>(sound)); }

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Reproducible noise: the same sounds on every start and every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 4294967296.0 * 2.0 - 1.0);
    }

private:
    uint32_t state_;
};

class LowPass {
public:
    LowPass(double cutoffHz, int rate) { SetCutoff(cutoffHz, rate); }
    void SetCutoff(double cutoffHz, int rate) { a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / rate)); }
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1;
    float y_ = 0;
};

enum class Wave { Sine, Triangle, SoftSquare };

// One cycle of each wave in a table, read with linear interpolation: a music loop has thousands of
// notes, and sin/tanh per sample made start-up several times slower.
class WaveTables {
public:
    static constexpr int kSize = 4096;
    WaveTables() {
        for (int i = 0; i <= kSize; ++i) {
            const double phase = static_cast<double>(i % kSize) / kSize;
            const double sine = std::sin(kTwoPi * phase);
            double p = phase + 0.25;
            p -= std::floor(p);
            tables_[0][i] = static_cast<float>(sine);
            tables_[1][i] = static_cast<float>(1.0 - 4.0 * std::fabs(p - 0.5));
            tables_[2][i] = static_cast<float>(std::tanh(3.0 * sine) / std::tanh(3.0));
        }
    }
    // `phase` in 0..1.
    float Read(Wave wave, double phase) const {
        const double pos = phase * kSize;
        const int i = std::min(static_cast<int>(pos), kSize - 1);
        const float frac = static_cast<float>(pos - i);
        const auto& t = tables_[static_cast<int>(wave)];
        return t[i] + (t[i + 1] - t[i]) * frac;
    }

private:
    std::array<std::array<float, kSize + 1>, 3> tables_;
};

const WaveTables kTables;

float Oscillate(Wave wave, double cycles) { return kTables.Read(wave, cycles - std::floor(cycles)); }

// A mono buffer that notes are added into. A loop's buffer wraps: a tail running past the end
// sounds at the start, so the loop joins sample for sample.
class Track {
public:
    Track(int rate, double seconds, bool wrap)
        : rate(rate), samples(static_cast<size_t>(std::lround(seconds * rate))), wrap_(wrap) {}
    Track(int rate, size_t frames, bool wrap) : rate(rate), samples(frames), wrap_(wrap) {}

    size_t Frame(double seconds) const { return static_cast<size_t>(std::lround(seconds * rate)); }
    // Writes `count` samples from `begin` through `at(i)` (wrapping for a loop).
    template <class Fn>
    void AddRun(size_t begin, size_t count, Fn&& at) {
        const size_t n = samples.size();
        size_t j = wrap_ ? begin % n : begin;
        for (size_t i = 0; i < count; ++i) {
            if (j >= n) {
                if (!wrap_) return;
                j = 0;
            }
            samples[j++] += at(i);
        }
    }

    int rate;
    std::vector<float> samples;

private:
    bool wrap_;
};

struct Note {
    double start = 0;    // seconds
    double length = 0;   // seconds before the release
    double freq = 440;   // Hz
    float amp = 1;
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double decay = 0;     // time constant of an exponential decay, 0 for none
    double release = 0.02;
    double glideTo = 0;   // Hz reached at the end of `length`, 0 for none
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
};

void AddNote(Track& track, const Note& n) {
    const size_t begin = track.Frame(n.start);
    const size_t frames = track.Frame(n.length + n.release);
    const size_t glideFrames = std::max<size_t>(1, track.Frame(n.length));
    // Decay and glide as per-sample factors rather than exp and pow of the time.
    const double decayStep = n.decay > 0 ? std::exp(-1.0 / (n.decay * track.rate)) : 1.0;
    const double glideStep = n.glideTo > 0 ? std::pow(n.glideTo / n.freq, 1.0 / static_cast<double>(glideFrames)) : 1.0;
    double decay = 1, freq = n.freq, phase = 0;
    const double dt = 1.0 / track.rate;
    const double perAttack = n.attack > 0 ? 1.0 / n.attack : 1e12, perRelease = 1.0 / n.release;
    track.AddRun(begin, frames, [&](size_t i) {
        const double t = static_cast<double>(i) * dt;
        double env = std::min(1.0, t * perAttack) * decay;
        if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) * perRelease);
        double f = freq;
        if (n.vibratoHz > 0) f *= 1.0 + n.vibratoDepth * Oscillate(Wave::Sine, n.vibratoHz * t);
        phase += f * dt;
        if (phase >= 1) phase -= 1;
        decay *= decayStep;
        if (i < glideFrames) freq *= glideStep;
        return static_cast<float>(n.amp * env) * kTables.Read(n.wave, phase);
    });
}

// Noise between two cut-offs with a fast attack and an exponential decay.
void AddNoiseBurst(Track& track, double start, double length, float amp, double lowHz, double highHz, double decay,
                   uint32_t seed) {
    Noise noise(seed);
    LowPass low(lowHz, track.rate), high(highHz, track.rate);
    const double decayStep = std::exp(-1.0 / (decay * track.rate));
    double fall = 1;
    track.AddRun(track.Frame(start), track.Frame(length), [&](size_t i) {
        const double t = static_cast<double>(i) / track.rate;
        const float x = noise.Next();
        const float band = high(x) - low(x);
        const double env = std::min(1.0, t / 0.0005) * fall;
        fall *= decayStep;
        return amp * static_cast<float>(env) * band;
    });
}

// DC removed, fades at both ends of a one-shot, peak set to kPeak. The offset is taken out under
// the fade's own shape, so the ends stay at zero and the mean comes out exactly zero.
std::vector<float> Finish(std::vector<float> s, bool loop, int rate) {
    // Only one-shots fade: a loop keeps every sample at full weight and needs no window.
    std::vector<float> window(loop ? 0 : s.size(), 1.0f);
    auto weightAt = [&](size_t i) { return loop ? 1.0f : window[i]; };
    if (!loop) {
        const size_t fade = std::min(s.size() / 4, static_cast<size_t>(0.004 * rate));
        for (size_t i = 0; i <= fade && fade > 0; ++i) {
            const float w = static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * static_cast<double>(i) / fade));
            window[i] = std::min(window[i], w);
            window[s.size() - 1 - i] = std::min(window[s.size() - 1 - i], w);
        }
    }
    double sum = 0, weight = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] *= weightAt(i);
        sum += s[i];
        weight += weightAt(i);
    }
    const double offset = sum / weight;
    for (size_t i = 0; i < s.size(); ++i) s[i] -= static_cast<float>(offset * weightAt(i));
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    if (peak <= 0) throw std::logic_error("a synthesised sound came out silent");
    const float gain = SoundBank::kPeak / peak;
    for (float& x : s) x *= gain;
    return s;
}

std::vector<float> ButtonClick(int rate) {
    Track t(rate, 0.045, false);
    AddNote(t, {.length = 0.012, .freq = 1800, .attack = 0.0005, .decay = 0.006, .release = 0.012, .glideTo = 1200});
    AddNoiseBurst(t, 0, 0.012, 0.3f, 2000, 8000, 0.002, 11);
    return std::move(t.samples);
}

std::vector<float> LevelTap(int rate) {
    Track t(rate, 0.09, false);
    AddNote(t, {.length = 0.03, .freq = 900, .attack = 0.001, .decay = 0.02, .release = 0.04, .glideTo = 600});
    AddNote(t, {.length = 0.03, .freq = 1350, .amp = 0.4f, .attack = 0.001, .decay = 0.012, .release = 0.04,
                .glideTo = 900});
    return std::move(t.samples);
}

std::vector<float> ArrowSwish(int rate) {
    const double length = 0.28;
    Track t(rate, length, false);
    Noise noise(23);
    LowPass sweep(400, rate), floor(250, rate);
    for (size_t i = 0; i < t.samples.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(t.samples.size());
        sweep.SetCutoff(400 + 3100 * std::sin(3.141592653589793 * u), rate);
        const float x = noise.Next();
        const double env = std::pow(std::sin(3.141592653589793 * u), 2);
        t.samples[i] = static_cast<float>(env) * (sweep(x) - floor(x));
    }
    return std::move(t.samples);
}

std::vector<float> CountdownBeep(int rate) {
    Track t(rate, 0.2, false);
    AddNote(t, {.length = 0.15, .freq = 880, .attack = 0.004, .release = 0.04});
    AddNote(t, {.length = 0.15, .freq = 1760, .amp = 0.25f, .attack = 0.004, .release = 0.04});
    return std::move(t.samples);
}

std::vector<float> GoSignal(int rate) {
    Track t(rate, 0.55, false);
    AddNote(t, {.length = 0.45, .freq = 1320, .amp = 0.6f, .wave = Wave::SoftSquare, .attack = 0.004, .decay = 0.6,
                .release = 0.08});
    AddNote(t, {.length = 0.45, .freq = 660, .amp = 0.5f, .attack = 0.004, .decay = 0.6, .release = 0.08});
    return std::move(t.samples);
}

// Whole cycles of every partial fit the loop, so it repeats with no seam at any pitch.
std::vector<float> EngineLoop(int rate) {
    const size_t frames = static_cast<size_t>(std::lround(0.5 * rate));
    const double n = static_cast<double>(frames);
    // An even number of firing cycles per loop, so the half-rate firing pulse fits too.
    const long cycles = std::max(2L, 2 * std::lround(55.0 * n / rate / 2.0));
    std::vector<float> s(frames, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
        const double u = static_cast<double>(i) / n;
        double v = 0;
        for (int h = 1; h <= 10; ++h) v += std::sin(kTwoPi * h * cycles * u + 0.7 * h) / h;
        const double firing = 0.75 + 0.25 * std::sin(kTwoPi * (cycles / 2) * u);
        s[i] = static_cast<float>(v * firing);
    }
    // Rumble: noise filtered around the loop twice, so the filter's state wraps with it.
    Noise noise(37);
    std::vector<float> raw(frames);
    for (float& x : raw) x = noise.Next();
    LowPass rumble(700, rate);
    std::vector<float> filtered(frames);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames; ++i) filtered[i] = rumble(raw[i]);
    for (size_t i = 0; i < frames; ++i) {
        const double u = static_cast<double>(i) / n;
        const double firing = 0.6 + 0.4 * std::sin(kTwoPi * (cycles / 2) * u);
        s[i] += static_cast<float>(1.2 * firing) * filtered[i];
    }
    return s;
}

std::vector<float> CoinTick(int rate) {
    Track t(rate, 0.08, false);
    AddNote(t, {.length = 0.02, .freq = 2093, .attack = 0.0008, .decay = 0.02, .release = 0.05});
    AddNote(t, {.length = 0.02, .freq = 3136, .amp = 0.5f, .attack = 0.0008, .decay = 0.012, .release = 0.05});
    return std::move(t.samples);
}

void AddBell(Track& t, double start, double freq, float amp, double decay) {
    AddNote(t, {.start = start, .length = 0.1, .freq = freq, .amp = amp, .attack = 0.001, .decay = decay,
                .release = decay * 2});
    AddNote(t, {.start = start, .length = 0.1, .freq = freq * 2.76, .amp = amp * 0.3f, .attack = 0.001,
                .decay = decay * 0.4, .release = decay});
}

std::vector<float> CoinTotal(int rate) {
    Track t(rate, 0.75, false);
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) AddBell(t, 0.07 * i, Midi(notes[i]), 0.5f, i == 3 ? 0.2 : 0.1);
    return std::move(t.samples);
}

std::vector<float> WinJingle(int rate) {
    Track t(rate, 1.65, false);
    const int run[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i)
        AddNote(t, {.start = 0.12 * i, .length = 0.1, .freq = Midi(run[i]), .amp = 0.6f, .wave = Wave::Triangle,
                    .decay = 0.3, .release = 0.06});
    AddNote(t, {.start = 0.36, .length = 0.6, .freq = Midi(84), .amp = 0.6f, .wave = Wave::Triangle, .decay = 0.8,
                .release = 0.4, .vibratoHz = 5.5, .vibratoDepth = 0.004});
    for (int note : run)
        AddNote(t, {.start = 0.36, .length = 0.8, .freq = Midi(note), .amp = 0.25f, .wave = Wave::Triangle,
                    .attack = 0.02, .decay = 1.2, .release = 0.4});
    return std::move(t.samples);
}

std::vector<float> LoseJingle(int rate) {
    Track t(rate, 1.55, false);
    const int fall[] = {67, 66, 65, 64};  // G4 F#4 F4 E4
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const Note note{.start = 0.25 * i, .length = last ? 0.6 : 0.2, .freq = Midi(fall[i]), .amp = 0.45f,
                        .wave = Wave::SoftSquare, .attack = 0.006, .decay = last ? 0.8 : 0.4, .release = 0.15,
                        .vibratoHz = last ? 5.0 : 0.0, .vibratoDepth = last ? 0.015 : 0.0};
        AddNote(t, note);
        Note low = note;
        low.freq /= 2;
        low.amp = 0.3f;
        low.wave = Wave::Sine;
        AddNote(t, low);
    }
    return std::move(t.samples);
}

std::vector<float> CameraShutter(int rate) {
    Track t(rate, 0.22, false);
    for (double at : {0.0, 0.09}) {
        AddNoiseBurst(t, at, 0.06, at == 0 ? 1.0f : 0.8f, 1500, 9000, at == 0 ? 0.006 : 0.01, at == 0 ? 41 : 43);
        AddNote(t, {.start = at, .length = 0.03, .freq = 140, .amp = 0.5f, .attack = 0.0005, .decay = 0.02,
                    .release = 0.03, .glideTo = 70});
    }
    return std::move(t.samples);
}

std::vector<float> CrowdCheer(int rate) {
    const double length = 2.4;
    Track t(rate, length, false);
    struct Layer {
        double low, high;
        float amp;
        uint32_t seed;
    };
    const Layer layers[] = {{300, 1200, 1.0f, 51}, {800, 2500, 0.8f, 53}, {2000, 5000, 0.4f, 57}};
    for (const Layer& layer : layers) {
        Noise noise(layer.seed), wobble(layer.seed * 7);
        LowPass low(layer.low, rate), high(layer.high, rate), swell(4, rate);
        // Voices rise and fall a few times a second, by about a third: white noise of deviation
        // 1/sqrt(3) through a one-pole of coefficient a keeps a deviation of sqrt(a / 2) of that.
        const double a = 1.0 - std::exp(-kTwoPi * 4 / rate);
        const float swellGain = static_cast<float>(0.35 / (std::sqrt(a / 2) / std::sqrt(3.0)));
        for (size_t i = 0; i < t.samples.size(); ++i) {
            const float x = noise.Next();
            const float level = 0.6f + swellGain * swell(wobble.Next());
            t.samples[i] += layer.amp * std::max(0.1f, level) * (high(x) - low(x));
        }
    }
    for (double at : {0.5, 1.05})
        AddNote(t, {.start = at, .length = 0.35, .freq = 1800, .amp = 0.05f, .attack = 0.05, .release = 0.1,
                    .glideTo = 2500});
    for (size_t i = 0; i < t.samples.size(); ++i) {
        const double s = static_cast<double>(i) / rate;
        double env = std::min(1.0, s / 0.35);
        if (s > 1.6) env *= 0.5 + 0.5 * std::cos(3.141592653589793 * std::min(1.0, (s - 1.6) / (length - 1.6)));
        t.samples[i] *= static_cast<float>(env);
    }
    return std::move(t.samples);
}

// Four bars of A minor, F, C, G: a pad, a bass and an arpeggio, at 100 beats a minute.
std::vector<float> MenuMusic(int rate) {
    const size_t beat = static_cast<size_t>(std::lround(rate * 60.0 / 100.0));
    Track t(rate, beat * 16, true);
    const double beatSeconds = static_cast<double>(beat) / rate;
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beatSeconds;
        for (int note : chords[bar])
            AddNote(t, {.start = barStart, .length = 4 * beatSeconds - 0.05, .freq = Midi(note), .amp = 0.12f,
                        .wave = Wave::Triangle, .attack = 0.3, .release = 0.4});
        for (int b : {0, 2})
            AddNote(t, {.start = barStart + b * beatSeconds, .length = 1.5 * beatSeconds, .freq = Midi(chords[bar][0] - 12),
                        .amp = 0.35f, .attack = 0.01, .decay = 1.0, .release = 0.1});
        const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e)
            AddNote(t, {.start = barStart + e * beatSeconds / 2, .length = beatSeconds / 4,
                        .freq = Midi(chords[bar][pattern[e]] + 12), .amp = 0.12f, .attack = 0.003, .decay = 0.12,
                        .release = 0.05});
    }
    return std::move(t.samples);
}

// Four bars of E minor, C, D, B at 140 beats a minute: kick, off-beat hats, driving bass, stabs.
std::vector<float> RaceMusic(int rate) {
    const size_t beat = static_cast<size_t>(std::lround(rate * 60.0 / 140.0));
    Track t(rate, beat * 16, true);
    const double beatSeconds = static_cast<double>(beat) / rate;
    const int roots[4] = {40, 36, 38, 35};
    const int stabs[4][3] = {{64, 67, 71}, {60, 64, 67}, {62, 66, 69}, {59, 63, 66}};
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beatSeconds;
        for (int b = 0; b < 4; ++b) {
            const double at = barStart + b * beatSeconds;
            AddNote(t, {.start = at, .length = 0.15, .freq = 150, .amp = 0.9f, .attack = 0.001, .decay = 0.12,
                        .release = 0.03, .glideTo = 45});
            AddNoiseBurst(t, at + beatSeconds / 2, 0.06, 0.25f, 6000, 11000, 0.02, 61 + bar * 4 + b);
        }
        for (int e = 0; e < 8; ++e)
            AddNote(t, {.start = barStart + e * beatSeconds / 2, .length = 0.45 * beatSeconds,
                        .freq = Midi(roots[bar] + (e % 2 ? 12 : 0)), .amp = 0.3f, .wave = Wave::SoftSquare,
                        .attack = 0.003, .decay = 0.15, .release = 0.02});
        for (int note : stabs[bar])
            AddNote(t, {.start = barStart, .length = beatSeconds, .freq = Midi(note), .amp = 0.1f,
                        .wave = Wave::Triangle, .attack = 0.005, .decay = 0.4, .release = 0.1});
    }
    return std::move(t.samples);
}

}  // namespace

std::vector<float> SynthesiseSound(Sound sound, int rate) {
    if (rate < 8000) throw std::invalid_argument("the sound bank needs a mixer rate of at least 8000 Hz");
    std::vector<float> raw;
    switch (sound) {
        case Sound::ButtonClick: raw = ButtonClick(rate); break;
        case Sound::LevelTap: raw = LevelTap(rate); break;
        case Sound::ArrowSwish: raw = ArrowSwish(rate); break;
        case Sound::CountdownBeep: raw = CountdownBeep(rate); break;
        case Sound::GoSignal: raw = GoSignal(rate); break;
        case Sound::EngineLoop: raw = EngineLoop(rate); break;
        case Sound::CoinTick: raw = CoinTick(rate); break;
        case Sound::CoinTotal: raw = CoinTotal(rate); break;
        case Sound::WinJingle: raw = WinJingle(rate); break;
        case Sound::LoseJingle: raw = LoseJingle(rate); break;
        case Sound::CameraShutter: raw = CameraShutter(rate); break;
        case Sound::CrowdCheer: raw = CrowdCheer(rate); break;
        case Sound::MenuMusic: raw = MenuMusic(rate); break;
        case Sound::RaceMusic: raw = RaceMusic(rate); break;
    }
    return Finish(std::move(raw), Info(sound).loop, rate);
}

SoundBank::SoundBank(const AudioFormat& format) {
    // The sounds are the same on every start in the same format, and the clips are never changed once
    // made: a process that starts the game again (a run of many races) takes the last bank's clips
    // instead of synthesising them once more.
    static std::optional<std::pair<AudioFormat, std::shared_future<Clips>>> last;
    if (!last || last->first != format)
        last.emplace(format, std::async(std::launch::async, [format] {
                                 Clips clips;
                                 for (const SoundInfo& info : kSounds)
                                     clips[static_cast<size_t>(info.sound)] =
                                         AudioClip::FromMono(info.name, SynthesiseSound(info.sound, format.frequency), format);
#if defined(__GLIBC__)
                                 // The synthesis scratch (seconds of float samples per sound) would stay resident in this
                                 // thread's malloc arena for the whole run: hand it back now that only the clips remain.
                                 malloc_trim(0);
#endif
                                 return clips;
                             }).share());
    clips_ = last->second;
}

SoundBank::~SoundBank() { clips_.wait(); }

std::span<const Sound> SoundBank::All() {
    static const auto all = [] {
        std::array<Sound, kCount> out{};
        for (size_t i = 0; i < kCount; ++i) out[i] = kSounds[i].sound;
        return out;
    }();
    return all;
}

const char* SoundBank::Name(Sound sound) { return Info(sound).name; }
bool SoundBank::IsLoop(Sound sound) { return Info(sound).loop; }

float SoundBank::EnginePitch(float speedFraction) {
    if (std::isnan(speedFraction)) speedFraction = 0;  // a bike thrown by physics idles rather than howls
    return 0.8f + 1.4f * std::clamp(speedFraction, 0.0f, 1.0f);
}

}  // namespace pm::game
