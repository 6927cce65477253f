// What every menu scene does when it starts: time scale 1, the listener unpaused when sound is on,
// the music playing through the listener's pause at volume 1 or 0, the screen kept awake, the scene's
// code in GameManager; and every menu scene's music, heard only with music on.
#include "game/menus/MenuStart.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/core/PrefKeys.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using MenuStartTest = testing::MenuWorld;

// A controller that runs the shared steps when its scene starts.
struct StartsLikeAMenu : Behaviour {
    int code = 0;
    void OnSceneStart() override { RunMenuStartSteps(*this, code); }
};

TEST_F(MenuStartTest, TheSharedStepsSetTimeListenerMusicSleepAndTheSceneCode) {
    struct Case {
        bool sound, music;
        bool listenerPausedAfter;  // the listener comes in paused (sound was switched off before)
        float volume;
    };
    const Case cases[] = {{true, true, false, 1}, {true, false, false, 0}, {false, true, true, 1}, {false, false, true, 0}};
    int code = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << ", music " << c.music);
        GameManager& gm = GameManager::Instance();
        gm.isSound = c.sound;
        gm.isMusic = c.music;
        listener.SetPaused(true);
        engine.GetTime().SetTimeScale(0.25);
        app.SetNeverSleep(false);
        AudioSource* music = nullptr;
        Object* root = nullptr;
        engine.BuildObjects([&] {
            root = &engine.CreateObject("Menu");
            root->AddComponent<StartsLikeAMenu>().code = ++code;
            Object& source = engine.CreateObject(std::string(kMusicSourceName), &root->GetTransform());
            music = &source.AddComponent<AudioSource>(bank.Clip(Sound::MenuMusic));
            music->SetLoop(true);
            music->SetPlayOnAwake(true);
        });
        Frame();  // the scene starts in a frame at a quarter speed...
        Frame();  // ...and the next one runs at full speed
        EXPECT_EQ(engine.GetTime().TimeScale(), 1.0);
        EXPECT_EQ(listener.Paused(), c.listenerPausedAfter);
        EXPECT_TRUE(music->IgnoreListenerPause());
        EXPECT_EQ(music->Volume(), c.volume);
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_EQ(music->Audible(), c.music) << "the music sounds through the listener's pause, unless muted";
        EXPECT_TRUE(app.NeverSleep());
        EXPECT_EQ(gm.activeScene, code);
        engine.DestroyImmediate(*root);
    }
}

TEST_F(MenuStartTest, AMenuWithoutMusicSaysSoAndStillDoesTheRest) {
    engine.GetTime().SetTimeScale(0);
    engine.BuildObjects([&] { engine.CreateObject("Menu").AddComponent<StartsLikeAMenu>().code = 3; });
    Frame();
    Frame();
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Scene \"\" has no music source \"AudioSource\"; the menu plays without music"});
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0);
    EXPECT_EQ(GameManager::Instance().activeScene, 3);
}

TEST_F(MenuStartTest, EveryMenuScenePlaysItsMusicHeardOnlyWithMusicOn) {
    struct Case {
        const char* scene;
        int code;
    };
    const Case scenes[] = {{"0_MainMenu", 1}, {"1_ModeSelection", 2}, {"2_LevelSelection", 3}, {"3_GarageSelection", 4}};
    for (const Case& s : scenes)
        for (bool musicOn : {true, false})
            for (bool soundOn : {true, false}) {
                SCOPED_TRACE(::testing::Message() << s.scene << ", music " << musicOn << ", sound " << soundOn);
                // The main menu reads the stored switches; the others the switches it left.
                store.SetInt(keys::kMusic, musicOn ? 2 : 1);
                store.SetInt(keys::kSound, soundOn ? 2 : 1);
                GameManager::Instance().isMusic = musicOn;
                GameManager::Instance().isSound = soundOn;
                listener.SetPaused(!soundOn);
                Load(s.scene);
                Frame();
                EXPECT_EQ(GameManager::Instance().activeScene, s.code);
                EXPECT_EQ(listener.Paused(), !soundOn);
                AudioSource* music = Find("AudioSource")->GetComponent<AudioSource>();
                ASSERT_NE(music, nullptr);
                EXPECT_EQ(music->Clip(), bank.Clip(Sound::MenuMusic));
                EXPECT_TRUE(music->Loop());
                EXPECT_TRUE(music->IsPlaying()) << "music off plays it at volume 0";
                EXPECT_EQ(music->Volume(), musicOn ? 1.0f : 0.0f);
                EXPECT_EQ(music->Audible(), musicOn);
            }
}

}  // namespace
}  // namespace pm::game
