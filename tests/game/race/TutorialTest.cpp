/*
 * Checks when the four hint labels of a race appear, and how they grow, hold and shrink while a
 * touch blocker is up. Start puts the mode and the stored values in place before it builds the
 * scene, then runs one frame, after which the blocker and the stored flag can be read. The tests
 * then step the clock and sample the labels' scales. GamePlayScript::Static is shared by the whole
 * program, so it is cleared before the scene it points into goes away.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/PrefKeys.h"
#include "game/race/GamePlayScript.h"
#include "game/race/Tutorial.h"
#include "tests/game/race/StartWorld.h"

namespace pm::game {
namespace {

// The hints of a race scene with the race controller's touch blocker, started with the store as given.
struct Hints : pm::testing::StartWorld {
    Object* zeroAlpha = nullptr;
    std::vector<Object*> labels;

    void Start(int dirtLevel, int snowLevel, int tutorial, int mode) {
        GameManager::Instance().Mode = mode;
        store->Set(keys::kLevelConditions, dirtLevel);
        store->Set(keys::kLevelConditionsSnow, snowLevel);
        store->Set(keys::kTutorial, tutorial);
        Build([&] {
            Object& controller = Make("GamePlayScript");
            zeroAlpha = &Make("zeroAlpha");
            // Off at first, so that finding it active later shows that the tutorial switched it
            // on.
            zeroAlpha->SetActive(false);
            auto& script = controller.AddComponent<GamePlayScript>();
            script.zeroAlpha = zeroAlpha;
            GamePlayScript::Static = &script;
            controller.SetActive(false);
            auto& tutorial = Make("Tutorial").AddComponent<Tutorial>();
            for (const char* name : {"Hint Gas", "Hint Brake", "Hint Left", "Hint Right"}) {
                Object& label = Make(name);
                label.GetTransform().SetLocalScale({0, 0, 1});
                labels.push_back(&label);
                tutorial.tags.push_back(&label);
            }
        });
        Frame();
    }
    void TearDown() override { GamePlayScript::Static = nullptr; }
    glm::vec3 Scale(int i) const { return labels[i]->GetTransform().LocalScale(); }
};

TEST_F(Hints, ShowOnlyInTheFirstRaceOfDirtLevelOneInEitherMode) {
    struct Case {
        int dirtLevel, snowLevel, tutorial, mode;
        bool shown;
    };
    // The second case shows that a snow level of 7 does not matter, the third that a snow level of
    // 1 does not help when the dirt level is 2, and the last that a stored flag of 1 keeps the
    // hints away.
    const Case cases[] = {{1, 1, 0, 1, true}, {1, 7, 0, 2, true}, {2, 1, 0, 2, false}, {2, 1, 0, 1, false},
                          {1, 1, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dirtLevel << " " << c.snowLevel << " " << c.tutorial << " " << c.mode);
        // Start appends to the list, so without this Scale(0) would still read a label of the
        // first case.
        labels.clear();
        Start(c.dirtLevel, c.snowLevel, c.tutorial, c.mode);
        EXPECT_EQ(zeroAlpha->ActiveSelf(), c.shown);
        // A shown tutorial is marked as seen within its first frame; one not shown leaves the flag
        // as it was, so the third case still reads 0.
        EXPECT_EQ(store->GetInt(keys::kTutorial, -1), c.shown ? 1 : c.tutorial);
        Run(1.5);
        EXPECT_EQ(Scale(0).x, c.shown ? 1.0f : 0.0f);
        engine->DestroyImmediate(*engine->Find("Tutorial"));
        GamePlayScript::Static = nullptr;
    }
}

TEST_F(Hints, GrowFromOneSecondHoldSixAndShrinkAwayByEightBlockingTouchesUntilThen) {
    Start(1, 1, 0, 1);
    // Start has already run a frame, so its length is taken off and the times below count from
    // that frame's beginning.
    const double begin = GameTime() - engine->GetTime().DeltaTime();
    // Stops at the first frame at or past t, up to 1/60 s late. That is why the samples stand a
    // little before or after each change: 0.98 plus a frame is still under 1.
    auto until = [&](double t) {
        while (GameTime() - begin < t) Frame();
    };
    until(0.98);
    EXPECT_EQ(Scale(0), glm::vec3(0, 0, 1));
    until(1.26);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Scale(i).x, 0.5f, 0.05f) << i;
    until(1.52);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Scale(i), glm::vec3(1, 1, 1)) << i;
    until(7.48);
    EXPECT_EQ(Scale(3), glm::vec3(1, 1, 1));
    EXPECT_TRUE(zeroAlpha->ActiveSelf());
    until(7.77);
    EXPECT_NEAR(Scale(2).y, 0.5f, 0.06f);
    EXPECT_TRUE(zeroAlpha->ActiveSelf());
    until(8.05);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Scale(i), glm::vec3(0, 0, 1)) << i;
    EXPECT_FALSE(zeroAlpha->ActiveSelf()) << "touches reach the controls again";
}

}  // namespace
}  // namespace pm::game
