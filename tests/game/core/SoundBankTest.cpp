// The synthesised sounds: mono in the mixer's rate and sample type, below full scale, no DC offset, short, quiet at
// both ends of a one-shot, and loops that join without a jump.
#include <gmock/gmock.h>

#include <SDL2/SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/core/SoundBank.h"

namespace pm::game {
namespace {

std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> out(clip.Frames());
    for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Sample(i, 0);
    return out;
}

// Around the join, the loop must go on as it does everywhere else: a seam shows as a step, or a
// kink, several times larger than the ones on either side of it.
bool JoinsSeamlessly(const std::vector<float>& s) {
    const size_t n = s.size();
    auto at = [&](long i) { return s[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))]; };
    auto step = [&](long i) { return std::fabs(at(i) - at(i - 1)); };
    auto kink = [&](long i) { return std::fabs(at(i + 1) - 2 * at(i) + at(i - 1)); };
    float nearStep = 0, nearKink = 0;
    for (long k = 3; k <= 24; ++k)
        for (long i : {k, -k}) {
            nearStep = std::max(nearStep, step(i));
            nearKink = std::max(nearKink, kink(i));
        }
    const float joinStep = std::max({step(0), step(1), step(-1)});
    const float joinKink = std::max({kink(0), kink(-1), kink(1)});
    return joinStep <= 1.5f * nearStep + 1e-3f && joinKink <= 1.5f * nearKink + 1e-3f;
}

struct Length {
    Sound sound;
    double minSeconds, maxSeconds;
};
constexpr Length kLengths[] = {
    {Sound::ButtonClick, 0.01, 0.06},  {Sound::LevelTap, 0.03, 0.12},    {Sound::ArrowSwish, 0.1, 0.35},
    {Sound::CountdownBeep, 0.1, 0.25}, {Sound::GoSignal, 0.2, 0.6},      {Sound::EngineLoop, 0.2, 1.0},
    {Sound::CoinTick, 0.02, 0.1},      {Sound::CoinTotal, 0.3, 0.8},     {Sound::WinJingle, 0.8, 2.0},
    {Sound::LoseJingle, 0.8, 2.0},     {Sound::CameraShutter, 0.1, 0.3}, {Sound::CrowdCheer, 1.0, 3.0},
    {Sound::MenuMusic, 6.0, 12.0},     {Sound::RaceMusic, 4.0, 10.0},
};

struct FormatCase {
    const char* name;
    AudioFormat format;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class SoundBankInFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SoundBankInFormat, EverySoundIsShortCleanAndBelowFullScale) {
    const AudioFormat format = GetParam().format;
    const SoundBank bank(format);
    ASSERT_EQ(std::size(kLengths), SoundBank::All().size());
    for (const Length& expected : kLengths) {
        SCOPED_TRACE(SoundBank::Name(expected.sound));
        const AudioClip& clip = *bank.Clip(expected.sound);
        // Mono at the mixer's rate and sample type: the mixer spreads it over its channels.
        ASSERT_EQ(clip.Format(), (AudioFormat{format.frequency, format.sampleFormat, 1}));
        EXPECT_EQ(clip.Bytes(), clip.Frames() * static_cast<size_t>(format.BytesPerSample()));
        EXPECT_GE(clip.Seconds(), expected.minSeconds);
        EXPECT_LE(clip.Seconds(), expected.maxSeconds);

        const float quantum = SDL_AUDIO_ISFLOAT(format.sampleFormat) ? 1e-6f : 2.0f / 32768;
        const std::vector<float> s = Samples(clip);
        float peak = 0;
        double sum = 0;
        for (float x : s) {
            peak = std::max(peak, std::fabs(x));
            sum += x;
        }
        EXPECT_LE(peak, SoundBank::kPeak + quantum);
        EXPECT_GE(peak, SoundBank::kPeak * 0.98f) << "normalised to the bank's peak";
        EXPECT_LT(std::fabs(sum / s.size()), 2e-3) << "DC offset";
        if (SoundBank::IsLoop(expected.sound)) {
            EXPECT_TRUE(JoinsSeamlessly(s)) << "last " << s.back() << ", first " << s.front();
        } else {
            EXPECT_LE(std::fabs(s.front()), quantum) << "starts with a click";
            EXPECT_LE(std::fabs(s.back()), quantum) << "ends with a click";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundBankInFormat,
                         ::testing::Values(FormatCase{"S16Stereo48k", {48000, AUDIO_S16SYS, 2}},
                                           FormatCase{"F32Mono44k", {44100, AUDIO_F32SYS, 1}},
                                           FormatCase{"S16Stereo22k", {22050, AUDIO_S16SYS, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game started again in one process takes the clips of the bank before, but only in their format.
TEST(SoundBankAgain, SharesTheClipsOfTheSameFormatAndMakesAnotherFormatsAfresh) {
    const AudioFormat s16{48000, AUDIO_S16SYS, 2}, f32{44100, AUDIO_F32SYS, 2};
    const auto first = SoundBank(s16).Clip(Sound::GoSignal);
    EXPECT_EQ(SoundBank(s16).Clip(Sound::GoSignal), first);
    const auto other = SoundBank(f32).Clip(Sound::GoSignal);
    EXPECT_EQ(other->Format(), (AudioFormat{44100, AUDIO_F32SYS, 1}));
    EXPECT_EQ(SoundBank(s16).Clip(Sound::GoSignal)->Format(), (AudioFormat{48000, AUDIO_S16SYS, 1}));
}

TEST(SoundBankLoops, TheSeamCheckCatchesALoopCutShort) {
    // The same check fails on loops cut mid-cycle: it is not passing by construction.
    for (Sound sound : {Sound::EngineLoop, Sound::MenuMusic}) {
        SCOPED_TRACE(SoundBank::Name(sound));
        std::vector<float> s = SynthesiseSound(sound, 48000);
        ASSERT_TRUE(JoinsSeamlessly(s));
        for (double keep : {0.55, 0.63, 0.9}) {
            std::vector<float> cut(s.begin(), s.begin() + static_cast<long>(s.size() * keep));
            EXPECT_FALSE(JoinsSeamlessly(cut)) << "kept " << keep;
        }
    }
}

}  // namespace
}  // namespace pm::game
