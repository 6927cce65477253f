// What SDL2_mixer really sends to the device, recorded by SDL's disk driver: the listener pause
// silences exactly the sources that do not ignore it (and the ones started during it until it ends),
// volume 0 is silence, and a pitch change while playing moves the tone.
#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixer.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/TempDir.h"

namespace pm::testing {
namespace {

// Plays sources through the real mixer into a raw file and measures the sound that arrives there.
// The fixture opens the mixer on that file and steps frames in real time while SDL writes; Record
// cuts one channel out of what was written in a given time. Amplitude then tells how strong one
// tone is, and Peak whether there is any sound at all. The rate goes into both the mixer's options
// and the frequency analysis, so the two must agree.
constexpr int kRate = 48000;

std::unique_ptr<SdlMixer> OpenDiskMixer(const std::filesystem::path& file) {
    // SDL reads the driver and the file name when it opens the device, so both are set before the
    // mixer is made.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    return std::make_unique<SdlMixer>(SdlMixerOptions{kRate, AUDIO_S16SYS, 2, 512, 8});
}

class RecordedMixer : public ::testing::Test {
protected:
    ~RecordedMixer() override {
        // The listener uses the mixer and goes first. Closing the mixer here also ends the writing
        // before the members are destroyed, the directory among them.
        listener.reset();
        mixer.reset();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    AudioSource& Source(const std::string& name, double hz) {
        // At 0.2 seconds, tones of 440, 500, 1000 and 1500 Hz hold 88, 100, 200 and 300 whole
        // cycles, so the loop has no jump that would add other frequencies.
        auto& s = engine.CreateObject(name).AddComponent<AudioSource>(Tone(mixer->Format(), hz, 0.2));
        s.SetLoop(true);
        return s;
    }

    // One channel (0 left, 1 right) of what the device receives over the next `seconds`, after
    // letting what was already mixed drain out.
    std::vector<float> Record(double seconds = 0.15, int channel = 0) {
        Settle(0.12);
        const auto from = std::filesystem::file_size(file);
        Settle(seconds);
        const auto to = std::filesystem::file_size(file);
        std::ifstream in(file, std::ios::binary);
        // A stereo frame takes 4 bytes, two for each side. Rounding down, for example from 1026 to
        // 1024, makes the data start on a left sample; otherwise the channels could swap.
        in.seekg(static_cast<std::streamoff>(from - from % 4));
        std::vector<int16_t> pcm((to - from) / 2);
        in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
        std::vector<float> out;
        // Samples alternate left and right, so the step is 2, and an unpaired sample at the end is
        // dropped. Dividing by 32768 brings them into -1..1.
        for (size_t i = 0; i + 1 < pcm.size(); i += 2) out.push_back(pcm[i + static_cast<size_t>(channel)] / 32768.0f);
        return out;
    }
    void Settle(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The mixer runs on its own thread in real time, so stepping the engine's clock alone
        // would not make the file grow.
        while (std::chrono::steady_clock::now() < end) {
            clock.Step();
            engine.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The order matters: the file path needs the directory, the mixer needs the path, and the
    // listener needs the engine and the mixer.
    TempDir dir;
    std::filesystem::path file = dir / "out.raw";
    StepClock clock;
    Engine engine{clock};
    std::unique_ptr<SdlMixer> mixer = OpenDiskMixer(file);
    std::optional<AudioListener> listener{std::in_place, engine, *mixer};
};

// Amplitude of the `hz` component (Goertzel over the whole recording).
double Amplitude(const std::vector<float>& s, double hz) {
    std::complex<double> sum = 0;
    for (size_t i = 0; i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * std::polar(1.0, -6.283185307179586 * hz * static_cast<double>(i) / kRate);
    // A sine of amplitude A sums to about A times half the sample count, so this factor gives A
    // back: a test tone reads close to 0.25.
    return 2 * std::abs(sum) / static_cast<double>(s.size());
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

TEST_F(RecordedMixer, ListenerPauseSilencesOnlyWhatDoesNotIgnoreItUntilItEnds) {
    AudioSource& music = Source("music", 440);
    AudioSource& engineSound = Source("engine", 1000);
    AudioSource& late = Source("late", 1500);
    music.SetIgnoreListenerPause(true);
    music.Play();
    engineSound.Play();
    auto before = Record();
    ASSERT_FALSE(before.empty()) << "the disk driver wrote nothing";
    // Each tone is made at 0.25. The limit of 0.15 leaves room for a recording that does not hold
    // whole cycles.
    EXPECT_GT(Amplitude(before, 440), 0.15);
    EXPECT_GT(Amplitude(before, 1000), 0.15);

    listener->SetPaused(true);
    late.Play();
    auto paused = Record();
    EXPECT_GT(Amplitude(paused, 440), 0.15) << "the music ignores the pause";
    EXPECT_LT(Amplitude(paused, 1000), 0.01);
    EXPECT_LT(Amplitude(paused, 1500), 0.01) << "started during the pause: held until it ends";

    listener->SetPaused(false);
    auto after = Record();
    for (double hz : {440.0, 1000.0, 1500.0}) EXPECT_GT(Amplitude(after, hz), 0.15) << hz << " Hz";
}

TEST_F(RecordedMixer, VolumeZeroIsSilence) {
    struct Case {
        float source, listener;
        bool audible;
    };
    // An audible case should measure 0.25 times both volumes, so 0.5 and 1 give 0.125. A silent
    // case must be exactly zero in every sample.
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0.5f, 1, true}};
    AudioSource& s = Source("s", 440);
    s.Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "source " << c.source << ", listener " << c.listener);
        s.SetVolume(c.source);
        listener->SetVolume(c.listener);
        auto out = Record(0.1);
        ASSERT_FALSE(out.empty());
        if (c.audible)
            EXPECT_NEAR(Amplitude(out, 440), 0.25 * c.source * c.listener, 0.02);
        else
            EXPECT_EQ(Peak(out), 0.0f);
    }
}

TEST_F(RecordedMixer, PitchChangedWhilePlayingMovesTheTone) {
    AudioSource& s = Source("engine", 500);
    s.Play();
    auto normal = Record();
    EXPECT_GT(Amplitude(normal, 500), 0.15);
    // Playing 1.5 times as fast moves 500 Hz to 750 Hz, and the old tone must be gone.
    s.SetPitch(1.5f);
    auto raised = Record();
    EXPECT_GT(Amplitude(raised, 750), 0.15);
    EXPECT_LT(Amplitude(raised, 500), 0.02);
    EXPECT_LT(Peak(raised), 0.26f) << "interpolation does not overshoot the clip";
    // The clip is mono: the right channel plays it as the left one does.
    auto right = Record(0.15, 1);
    EXPECT_GT(Amplitude(right, 750), 0.15);
    EXPECT_LT(Amplitude(right, 500), 0.02);
}

TEST_F(RecordedMixer, OneShotPlaysOnceThenTheChannelEnds) {
    auto& shot = engine.CreateObject("shot").AddComponent<AudioSource>(Tone(mixer->Format(), 1000, 0.05));
    shot.Play();
    const int channel = shot.Channel();
    // The 0.05 second clip ends well within this time, so the recording below must hold nothing of
    // it.
    Settle(0.3);
    EXPECT_FALSE(shot.IsPlaying());
    EXPECT_FALSE(mixer->IsPlaying(channel));
    EXPECT_EQ(Peak(Record(0.1)), 0.0f);
}

}  // namespace
}  // namespace pm::testing
