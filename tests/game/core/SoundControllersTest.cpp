// The background music survives scene loads as one object; the race's effect sources are published
// by the newest race scene.
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "game/core/BgSoundController.h"
#include "game/core/SoundController.h"

namespace pm::game {
namespace {

struct SoundControllers : ::testing::Test {
    StepClock clock;
    Engine engine{clock, SceneTable()
                             .Add("Menu",
                                  [](Engine& e) {
                                      Object& music = e.CreateObject("BgSound");
                                      // Both components go on the same object. The right side of
                                      // an assignment is evaluated first, so the AudioSource
                                      // exists before the controller is added.
                                      music.AddComponent<BgSoundController>().audioSource =
                                          &music.AddComponent<AudioSource>();
                                  })
                             .Add("Race", [](Engine& e) { e.CreateObject("Sounds").AddComponent<SoundController>(); })};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
};

TEST_F(SoundControllers, TheFirstBackgroundMusicStaysAndLaterCopiesRemoveThemselves) {
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    BgSoundController* first = BgSoundController::Instance();
    ASSERT_NE(first, nullptr);
    engine.LoadScene("Race");
    // LoadScene only asks for the change, unlike LoadSceneNow; the frame carries it out.
    Frames(1);
    engine.LoadScene("Menu");  // builds a second one
    Frames(2);
    EXPECT_EQ(BgSoundController::Instance(), first);
    // New objects carry the tag "Untagged", so a count of one rules out both the second music
    // object and a leftover "Sounds" from the race scene.
    EXPECT_EQ(engine.FindAllWithTag("Untagged").size(), 1u) << "only the surviving music object is left";
    EXPECT_EQ(engine.Find("BgSound")->GetComponent<BgSoundController>(), first);
    engine.Shutdown();
    // Shutdown must clear the static pointer, or a later engine in the same process would find a
    // dead controller.
    EXPECT_EQ(BgSoundController::Instance(), nullptr);
}

TEST_F(SoundControllers, TheNewestRaceSceneSoundControllerIsPublished) {
    ASSERT_TRUE(engine.LoadSceneNow("Race"));
    SoundController* first = SoundController::Static;
    ASSERT_NE(first, nullptr);
    // The old controller goes with its scene, so first serves only as an address to compare and
    // must not be dereferenced after this.
    engine.LoadScene("Race");
    Frames(1);
    EXPECT_NE(SoundController::Static, nullptr);
    EXPECT_NE(SoundController::Static, first);
    EXPECT_EQ(engine.Find("Sounds")->GetComponent<SoundController>(), SoundController::Static);
}

}  // namespace
}  // namespace pm::game
