// Sources and the listener on both mixers (SDL2_mixer on SDL's dummy driver, and the silent one),
// checked on the mixer's own channel state: the listener pause, sounds played during it, volume,
// one-shots that end, and the errors a scene can make.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenMixer.h"
#include "engine/audio/SdlMixer.h"
#include "engine/audio/SilentMixer.h"
#include "engine/platform/Log.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace pm::testing {
namespace {

// Drives sources and a listener through an engine and compares what a source reports with what its
// mixer channel does. The fixture makes a mixer from the parameter table, puts the listener on it
// and hands out looping tones; each test then changes source or listener state and reads the
// channel back. Many checks follow a call directly, so the call itself must take effect, while
// others step frames first. The tests after the fixture's cover refused plays, the choice of mixer
// and bad samples, without parameters.
struct MixerCase {
    const char* name;
    std::function<std::unique_ptr<Mixer>()> make;
};

// googletest finds this function by argument lookup when it prints a parameter. Without it, the
// struct would be shown as raw bytes.
void PrintTo(const MixerCase& c, std::ostream* os) { *os << c.name; }

const MixerCase kMixers[] = {
    {"Silent", [] { return std::make_unique<SilentMixer>(); }},
    {"SdlDummyDriver",
     [] {
         // SDL picks its driver from the environment when audio starts, so the variable must be
         // set before the mixer is constructed.
         setenv("SDL_AUDIODRIVER", "dummy", 1);
         return std::make_unique<SdlMixer>();
     }},
};

class AudioOnMixer : public ::testing::TestWithParam<MixerCase> {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // The listener keeps to this mixer, so the mixer has to exist first.
        mixer = GetParam().make();
        listener.emplace(engine, *mixer);
    }
    void TearDown() override { Log::SetStderr(true); }

    // Sources loop unless told otherwise, so that a 0.2 second tone cannot run out in the middle
    // of a test. The engine's object owns the source; the reference is good only while that object
    // lives.
    AudioSource& Source(const std::string& name, std::shared_ptr<const AudioClip> clip, bool loop = true) {
        auto& source = engine.CreateObject(name).AddComponent<AudioSource>(std::move(clip));
        source.SetLoop(loop);
        return source;
    }
    std::shared_ptr<const AudioClip> Tone(double hz, double seconds = 0.2) {
        // The member hides the free function of the same name, so the call is qualified. Here
        // testing means pm::testing, while googletest is written ::testing.
        return testing::Tone(mixer->Format(), hz, seconds);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // A source without a channel reports -1, which is ruled out before the mixer is asked. Tests
    // combine this with MixerPaused, because a sound is heard only if its channel plays and is not
    // paused.
    bool MixerPlaying(const AudioSource& s) const { return s.Channel() >= 0 && mixer->IsPlaying(s.Channel()); }
    bool MixerPaused(const AudioSource& s) const { return s.Channel() >= 0 && mixer->IsPaused(s.Channel()); }

    // Members are destroyed in reverse order: the listener goes first, then the mixer, the engine
    // and last the clock. Each one therefore outlives those built on it.
    StepClock clock;
    Engine engine{clock};
    std::unique_ptr<Mixer> mixer;
    std::optional<AudioListener> listener;
};

TEST_P(AudioOnMixer, ListenerPausePausesOnlySourcesThatDoNotIgnoreItAndHoldsThoseStartedDuringIt) {
    struct Case {
        const char* name;
        bool ignoresPause;
        bool playedDuringPause;
        bool soundsDuringPause;  // its mixer channel plays, unpaused, while the listener is paused
    };
    // The cases are the four combinations of ignoring the pause and being played before or during
    // it. Only the flag decides whether a source sounds during the pause; the moment of the play
    // decides whether a silent one has a paused channel or none.
    const Case cases[] = {
        {"music", true, false, true},
        {"engine", false, false, false},
        {"late result", true, true, true},
        {"late effect", false, true, false},
    };
    std::vector<AudioSource*> sources;
    for (const Case& c : cases) {
        sources.push_back(&Source(c.name, Tone(440)));
        sources.back()->SetIgnoreListenerPause(c.ignoresPause);
        if (!c.playedDuringPause) sources.back()->Play();
    }
    Frames(1);
    listener->SetPaused(true);
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].playedDuringPause) sources[i]->Play();
    // Several frames pass so that a source which starts or resumes in a later update is caught
    // too.
    Frames(3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const AudioSource& s = *sources[i];
        EXPECT_TRUE(s.IsPlaying()) << "a source held by the listener's pause still counts as playing";
        EXPECT_EQ(MixerPlaying(s) && !MixerPaused(s), cases[i].soundsDuringPause);
        if (cases[i].playedDuringPause && !cases[i].ignoresPause) {
            EXPECT_EQ(s.Channel(), -1) << "held back: playing on a paused channel would unpause it";
        }
    }
    listener->SetPaused(false);
    // The held source gets its first channel once the pause is over, and the frame gives the
    // engine an update to do it in.
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(MixerPlaying(*sources[i]) && !MixerPaused(*sources[i]));
    }
}

TEST_P(AudioOnMixer, OwnPauseStopAndIgnoreChangesCombineWithTheListenerPause) {
    AudioSource& ownPaused = Source("own pause", Tone(440));
    AudioSource& stoppedWhileHeld = Source("stopped while held", Tone(440));
    AudioSource& releasedFromHold = Source("released from hold", Tone(440));
    AudioSource& joinsPause = Source("joins the pause", Tone(440));
    joinsPause.SetIgnoreListenerPause(true);
    ownPaused.Play();
    joinsPause.Play();
    ownPaused.Pause();
    listener->SetPaused(true);
    EXPECT_TRUE(MixerPlaying(joinsPause) && !MixerPaused(joinsPause));
    // No frame runs between this change and the check, so clearing the flag must pause the running
    // channel at once.
    joinsPause.SetIgnoreListenerPause(false);
    EXPECT_TRUE(MixerPaused(joinsPause));

    stoppedWhileHeld.Play();
    // Stop has to cancel the waiting play as well. Otherwise the end of the listener's pause would
    // start a sound that was already stopped.
    stoppedWhileHeld.Stop();
    releasedFromHold.Play();
    EXPECT_EQ(releasedFromHold.Channel(), -1);
    // The listener stays paused here, so the flag alone must release the waiting play and get it a
    // channel.
    releasedFromHold.SetIgnoreListenerPause(true);
    EXPECT_TRUE(MixerPlaying(releasedFromHold) && !MixerPaused(releasedFromHold)) << "no longer held: starts now";

    listener->SetPaused(false);
    Frames(1);
    EXPECT_TRUE(MixerPaused(ownPaused)) << "its own pause outlasts the listener's";
    EXPECT_FALSE(ownPaused.IsPlaying());
    EXPECT_FALSE(stoppedWhileHeld.IsPlaying());
    EXPECT_EQ(stoppedWhileHeld.Channel(), -1);
    EXPECT_TRUE(MixerPlaying(joinsPause) && !MixerPaused(joinsPause));
    ownPaused.UnPause();
    EXPECT_TRUE(MixerPlaying(ownPaused) && !MixerPaused(ownPaused));
}

TEST_P(AudioOnMixer, ChannelVolumeIsSourceVolumeTimesListenerVolume) {
    struct Case {
        float source, listener, channel;
    };
    // The product is limited to 0..1: 0.5 times 0.5 gives 0.25, a source volume of 2 counts as 1,
    // and -1 counts as 0.
    const Case cases[] = {{1, 1, 1}, {0.5f, 0.5f, 0.25f}, {0, 1, 0}, {1, 0, 0}, {2, 1, 1}, {-1, 1, 0}, {0.75f, 1, 0.75f}};
    AudioSource& s = Source("s", Tone(440));
    s.Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "source " << c.source << ", listener " << c.listener);
        s.SetVolume(c.source);
        listener->SetVolume(c.listener);
        // SDL2_mixer stores volume in whole steps from 0 to 128, so a value may be off by half a
        // step, about 0.004.
        EXPECT_NEAR(mixer->Volume(s.Channel()), c.channel, 0.5 / 128);
    }
    s.SetVolume(0.5f);
    listener->SetVolume(1);
    s.Stop();
    s.Play();
    EXPECT_NEAR(mixer->Volume(s.Channel()), 0.5, 0.5 / 128) << "a new play keeps the source's volume";
}

TEST_P(AudioOnMixer, OneShotEndsAndGivesItsChannelBack) {
    AudioSource& shot = Source("shot", Tone(1000, 0.05), false);
    AudioSource& loop = Source("loop", Tone(440, 0.05), true);
    shot.Play();
    loop.Play();
    ASSERT_TRUE(shot.IsPlaying());
    // The number is kept now because the source reports -1 once the sound has ended, and the
    // mixer's channel must still be checked.
    const int channel = shot.Channel();
    // The SDL mixer plays in real time on its own thread, so each frame sleeps 5 ms: at most 400
    // frames, or about 2 seconds, for a 0.05 second clip. The silent mixer must reach the end
    // through the stepped frames alone. The limit keeps a sound that never ends from hanging the
    // test.
    for (int i = 0; i < 400 && shot.IsPlaying(); ++i) {
        Frames(1);
        if (dynamic_cast<SdlMixer*>(mixer.get())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(shot.IsPlaying());
    EXPECT_FALSE(mixer->IsPlaying(channel));
    EXPECT_EQ(shot.Channel(), -1);
    EXPECT_TRUE(loop.IsPlaying()) << "a loop plays on past its length";
}

TEST_P(AudioOnMixer, DisablingAnObjectStopsItsSound) {
    AudioSource& s = Source("s", Tone(440));
    s.Play();
    const int channel = s.Channel();
    s.GetObject().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FALSE(mixer->IsPlaying(channel));
}

TEST_P(AudioOnMixer, ListenerGoneFirstLeavesSourcesStoppedAndSafe) {
    AudioSource& playing = Source("playing", Tone(440));
    AudioSource& held = Source("held", Tone(440));
    playing.Play();
    listener->SetPaused(true);
    held.Play();
    const int channel = playing.Channel();
    // The mixer is still alive at this point, so its channel can be checked after the listener is
    // gone. The held source never had a channel, and its waiting play must be dropped too.
    listener.reset();
    EXPECT_FALSE(mixer->IsPlaying(channel));
    EXPECT_FALSE(playing.IsPlaying());
    EXPECT_FALSE(held.IsPlaying());
    // Capture starts after the listener is gone, so the message found comes from the Play below.
    LogCapture log;
    playing.Play();
    EXPECT_TRUE(log.Contains("AudioSource on \"playing\": Play needs the audio listener; create an AudioListener for the engine first"));
}

TEST_P(AudioOnMixer, SuspensionHoldsEveryChannelAndGivesBackEachOnesOwnState) {
    AudioSource& music = Source("music", Tone(440));
    AudioSource& effect = Source("effect", Tone(880));
    AudioSource& ownPaused = Source("own pause", Tone(660));
    music.SetIgnoreListenerPause(true);
    for (AudioSource* s : {&music, &effect, &ownPaused}) s->Play();
    ownPaused.Pause();
    listener->SetPaused(true);
    // Suspension lies on top of the other pauses. When it starts, the music is sounding, the
    // effect is paused by the listener and the third source by itself; lifting it must bring back
    // these three states and not simply resume everything.
    listener->SetSuspended(true);
    AudioSource& startedInBackground = Source("started in background", Tone(550));
    startedInBackground.SetIgnoreListenerPause(true);
    // Unlike a play held by the listener's pause, this one gets a channel straight away, but a
    // paused one: MixerPaused is true only for a source that has a channel.
    startedInBackground.Play();
    for (AudioSource* s : {&music, &effect, &ownPaused, &startedInBackground}) {
        SCOPED_TRACE(s->GetObject().Name());
        EXPECT_TRUE(MixerPaused(*s));
    }
    listener->SetSuspended(false);
    EXPECT_TRUE(MixerPlaying(music) && !MixerPaused(music));
    EXPECT_TRUE(MixerPlaying(startedInBackground) && !MixerPaused(startedInBackground));
    EXPECT_TRUE(MixerPaused(effect)) << "the listener is still paused";
    EXPECT_TRUE(MixerPaused(ownPaused));
}

TEST_P(AudioOnMixer, PlayOnAwakeStartsTheClipEachTimeTheSourceIsEnabled) {
    AudioSource* awake = nullptr;
    AudioSource* other = nullptr;
    // The flag is set while the build is still running, so it is in place by the time the sources
    // wake.
    engine.BuildObjects([&] {
        awake = &Source("awake", Tone(440));
        awake->SetPlayOnAwake(true);
        other = &Source("other", Tone(440));
    });
    EXPECT_TRUE(MixerPlaying(*awake));
    EXPECT_FALSE(other->IsPlaying()) << "a source plays on awake only when set to";
    awake->GetObject().SetActive(false);
    EXPECT_FALSE(awake->IsPlaying());
    awake->GetObject().SetActive(true);
    EXPECT_TRUE(MixerPlaying(*awake)) << "and again at each enable";

    listener->SetPaused(true);
    AudioSource* heldBack = nullptr;
    // Play on awake goes through the same hold as a direct Play, so the source wakes without a
    // channel and starts when it begins to ignore the pause.
    engine.BuildObjects([&] {
        heldBack = &Source("held back", Tone(440));
        heldBack->SetPlayOnAwake(true);
    });
    EXPECT_EQ(heldBack->Channel(), -1) << "woken during the listener's pause, it waits like any play";
    heldBack->SetIgnoreListenerPause(true);
    EXPECT_TRUE(MixerPlaying(*heldBack));
}

TEST_P(AudioOnMixer, AudibleMeansPlayingUnheldAtAVolumeAboveZero) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&, AudioListener&)> change;
        bool audible;
    };
    // Each change is applied to a source that is already playing at full volume, so every false
    // result comes from that change.
    const Case cases[] = {
        {"playing", [](AudioSource&, AudioListener&) {}, true},
        {"at volume 0", [](AudioSource& s, AudioListener&) { s.SetVolume(0); }, false},
        {"listener at volume 0", [](AudioSource&, AudioListener& l) { l.SetVolume(0); }, false},
        {"listener paused", [](AudioSource&, AudioListener& l) { l.SetPaused(true); }, false},
        {"listener paused, pause ignored",
         [](AudioSource& s, AudioListener& l) {
             s.SetIgnoreListenerPause(true);
             l.SetPaused(true);
         },
         true},
        {"played during the listener's pause",
         [](AudioSource& s, AudioListener& l) {
             l.SetPaused(true);
             s.Play();
         },
         false},
        {"paused by itself", [](AudioSource& s, AudioListener&) { s.Pause(); }, false},
        {"app in the background",
         [](AudioSource& s, AudioListener& l) {
             s.SetIgnoreListenerPause(true);
             l.SetSuspended(true);
         },
         false},
        {"stopped", [](AudioSource& s, AudioListener&) { s.Stop(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is shared by all cases, so what the last case did to it is undone first.
        // The source is new each time and needs no reset.
        listener->SetPaused(false);
        listener->SetSuspended(false);
        listener->SetVolume(1);
        AudioSource& s = Source(c.name, Tone(440));
        s.Play();
        c.change(s, *listener);
        EXPECT_EQ(s.Audible(), c.audible);
        s.Stop();
    }
}

// The names become part of the test names, where googletest allows only letters, digits and
// underscores, so new table entries must keep to them.
INSTANTIATE_TEST_SUITE_P(Mixers, AudioOnMixer, ::testing::ValuesIn(kMixers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSourceErrors, EachRefusedPlayNamesTheObjectAndTheWayOut) {
    Log::SetStderr(false);
    StepClock clock;
    Engine engine{clock};
    // With a single channel, one playing source fills the mixer. No frame is stepped in this test,
    // so that source never finishes and the channel stays taken.
    SilentMixer mixer({48000, AUDIO_S16SYS, 2}, 1);
    AudioListener listener(engine, mixer);
    auto tone = Tone(mixer.Format(), 440, 0.1);

    struct Case {
        const char* what;
        std::function<AudioSource&()> make;
        const char* error;
    };
    engine.CreateObject("busy").AddComponent<AudioSource>(tone).Play();  // takes the only channel
    // The mixer is full in every case, so a missing clip and a disabled source must be reported
    // before a channel is looked for. Exactly one error is expected each time.
    const Case cases[] = {
        {"no clip", [&]() -> AudioSource& { return engine.CreateObject("silent").AddComponent<AudioSource>(); },
         "AudioSource on \"silent\": Play without a clip; set one with SetClip"},
        {"disabled",
         [&]() -> AudioSource& {
             auto& s = engine.CreateObject("off").AddComponent<AudioSource>(tone);
             s.SetEnabled(false);
             return s;
         },
         "AudioSource on \"off\": cannot play while the source or its object is disabled"},
        {"no channel", [&]() -> AudioSource& { return engine.CreateObject("crowded").AddComponent<AudioSource>(tone); },
         "AudioSource on \"crowded\": no free mixer channel for \"tone 440\" (all 1 busy); stop a sound first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource& s = c.make();
        // Capture begins once the object is made, so only what Play logs is compared.
        LogCapture log;
        s.Play();
        EXPECT_THAT(log.Errors(), ::testing::ElementsAre(c.error));
        EXPECT_FALSE(s.IsPlaying());
    }
    Log::SetStderr(true);
}

TEST(OpenMixerChoice, HeadlessRunsTheRealMixerOnTheDummyDriverAndAFailedDeviceGoesOnSilently) {
    Log::SetStderr(false);
    struct Case {
        const char* what;
        MixerChoice choice;
        const char* driver;  // SDL_AUDIODRIVER, or null for unset
        bool sdl;
        const char* error;   // start of the error line, or null for none
    };
    // The silent choice gets a driver that does not exist and must log nothing, so it may not try
    // to open it. The headless choice finds no driver set and must pick one itself. The device
    // choice fails to open and must still return a mixer, one that is not SDL's.
    const Case cases[] = {
        {"silent", MixerChoice::Silent, "nosuchdriver", false, nullptr},
        {"headless", MixerChoice::HeadlessDevice, nullptr, true, nullptr},
        {"device that cannot open", MixerChoice::Device, "nosuchdriver", false,
         "audio: SDL audio (driver \"nosuchdriver\") cannot start: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.driver)
            setenv("SDL_AUDIODRIVER", c.driver, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        LogCapture log;
        auto mixer = OpenMixer(c.choice);
        ASSERT_TRUE(mixer);
        EXPECT_EQ(dynamic_cast<SdlMixer*>(mixer.get()) != nullptr, c.sdl);
        if (c.error) {
            ASSERT_THAT(log.Errors(), ::testing::SizeIs(1));
            // Only the start, the hint and the end of the line are compared; what stands between
            // them may vary with SDL.
            EXPECT_THAT(log.Errors()[0], ::testing::StartsWith(c.error));
            EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("run with SDL_AUDIODRIVER=dummy"));
            EXPECT_THAT(log.Errors()[0], ::testing::EndsWith("; the game goes on without sound"));
        } else {
            EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
        }
    }
    // The environment belongs to the whole process, so the dummy driver is put back for tests that
    // run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetStderr(true);
}

TEST(AudioClipErrors, SamplesThatWouldClipOrAreNotNumbersAreRefusedWithTheClipsName) {
    const AudioFormat format{48000, AUDIO_S16SYS, 2};
    struct Case {
        std::vector<float> samples;
        const char* message;
    };
    // The index in the message counts from 0, so 1.5 is sample 1. NaN is neither below -1 nor
    // above 1, so a check for those two alone would accept it.
    const Case cases[] = {
        {{}, "audio clip \"c\" has no samples"},
        {{0.0f, 1.5f}, "audio clip \"c\": sample 1 is 1.5, outside -1..1; scale the sound down below full scale"},
        {{NAN}, "audio clip \"c\": sample 0 is nan, outside -1..1; scale the sound down below full scale"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::FromMono("c", c.samples, format);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace pm::testing
