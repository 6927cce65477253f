// What a race scene gives its figures and its start: the computer riders' animation and tricks, the
// riders seated through the start with their ragdolls ready, the lights, the barrel, the camera on
// the winner, snow on the snow tracks and a shower on a few dirt ones.
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/AIBikeAnimation.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/AddingForce.h"
#include "game/race/Game_Controller.h"
#include "game/race/IKHandler.h"
#include "game/race/LightHandler.h"
#include "game/race/MouseLookAt.h"
#include "game/race/RandomAIAnim.h"
#include "game/race/RiderRagdoll.h"
#include "game/race/RotateAroundTarget.h"
#include "game/race/SnowHandler.h"
#include "packages/vehicle/VehicleController.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

// Fixture for tests that need a whole race scene. Race writes the level under both settings keys,
// so the same helper serves a dirt scene and a snow one, and it does so before Load so that the
// value is there when the scene is built. A test may call it again to go on to another level.
struct RaceFiguresSceneTest : testing::MenuWorld {
    void Race(const std::string& scene, int level = 2) {
        store.SetInt("levelConditions", level);
        store.SetInt("levelConditionsSnow", level);
        Load(scene);
        Frame();
    }
};

TEST_F(RaceFiguresSceneTest, ComputerRidersFiguresFollowTheirBikesAndHoldTheGripsOnceReleased) {
    Race("GameplayDirt");
    // Five figures are the computer riders only; the ragdoll test below counts six riders on the
    // same track.
    const auto figures = engine.FindComponents<AIBikeAnimation>();
    ASSERT_EQ(figures.size(), 5u);
    for (AIBikeAnimation* figure : figures) {
        const Object& rider = figure->myBike->GetObject();
        SCOPED_TRACE(rider.Name());
        EXPECT_EQ(figure->player.Get(), &figure->GetTransform());
        EXPECT_NE(figure->bikeScript.Get(), nullptr);
        EXPECT_NE(figure->animator.Get(), nullptr);
        for (const Ref<Transform>& point : {figure->IKPoints.rightHand, figure->IKPoints.leftHand,
                                            figure->IKPoints.rightFoot, figure->IKPoints.leftFoot})
            EXPECT_TRUE(point);
        EXPECT_FALSE(figure->GetObject().GetComponent<IKHandler>()->Enabled()) << "one pass on a figure, not two";
        EXPECT_NE(figure->GetObject().GetComponent<RandomAIAnim>(), nullptr);
        EXPECT_FALSE(figure->ikActive);
    }
    // No frame runs between this call and the next check, so StartAI itself has to switch every
    // figure's grip on, not some later update.
    AIBikeHandler::Static->StartAI();
    for (AIBikeAnimation* figure : figures) EXPECT_TRUE(figure->ikActive);
    // The search takes in inactive objects because the snowfall starts switched off where it does
    // exist; looking among active ones alone would prove nothing.
    EXPECT_EQ(engine.FindIncludingInactive("Snowfall"), nullptr) << "no snow on dirt";
}

TEST_F(RaceFiguresSceneTest, TheStartHasSwingingLightsAShovedBarrelAndACameraForTheWinner) {
    Race("GameplayDirt");
    int masts = 0, floods = 0;
    // Whatever is not a TopLight counts as a flood, so the two counts of 2 also fix the total at
    // four lights.
    for (LightHandler* light : engine.FindComponents<LightHandler>())
        ++(light->rotate == LightHandler::lightType::TopLight ? masts : floods);
    EXPECT_EQ(masts, 2);
    EXPECT_EQ(floods, 2);
    Object* barrel = engine.Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_NE(barrel->GetComponent<AddingForce>(), nullptr);
    EXPECT_NE(barrel->GetComponent<Rigidbody>(), nullptr);

    Object& winner = *Game_Controller::Static->dummyBiker;
    Transform* eye = winner.GetTransform().Find("WinnerCamera");
    ASSERT_NE(eye, nullptr);
    const auto* circling = eye->GetObject().GetComponent<RotateAroundTarget>();
    ASSERT_TRUE(circling && circling->target);
    EXPECT_EQ(circling->target->GetObject().Name(), "Chest");
    // The winner's camera must have a greater depth than the main camera, or than 0 when there is
    // no main camera at this point.
    EXPECT_GT(eye->GetObject().GetComponent<Camera>()->depth, Camera::Main(engine) ? Camera::Main(engine)->depth : 0.0f);

    // Shown, the winner turns its head to where the player points.
    winner.SetActive(true);
    // The head's aim is worked out from the main camera, so the race camera has to be on before
    // the frames below.
    Game_Controller::Static->mainCamera->SetActive(true);
    const auto lookers = winner.GetComponentsInChildren<MouseLookAt>(true);
    ASSERT_EQ(lookers.size(), 1u);
    Transform& head = lookers.front()->GetTransform();
    EXPECT_EQ(head.GetObject().Name(), "Head");
    const glm::vec2 pointer(900, 300);
    ui.Injected().PointerMove(pointer);
    Frame();
    const Camera* camera = Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    // Where the race camera is as the next frame's head turns (it follows the bike late in a frame).
    const ScreenRay ray = camera->ScreenPointToRay(pointer);
    // The aim lies on the pointer's ray at half the head's distance from the camera: with the head
    // 6 m away it is 3 m along the ray. It is worked out before the second frame, from the camera
    // position that the head's turn will use.
    const glm::vec3 aim = ray.GetPoint(glm::distance(head.Position(), camera->GetTransform().Position()) / 2);
    Frame();
    // A dot product of 0.999 allows the head to be about 2.6 degrees off.
    EXPECT_GT(glm::dot(head.Forward(), glm::normalize(aim - head.Position())), 0.999f);
}

TEST_F(RaceFiguresSceneTest, EveryRiderSitsThroughTheStartItsRagdollReadyButOutOfThePhysics) {
    Race("GameplayDirt");
    Run(1);
    // Checks one rider's ragdoll in either state. In both, the rig is inactive and no bone is in a
    // physics world; `on` changes only the flags the bones keep, loose with colliders enabled or
    // kinematic with colliders disabled. A failed ASSERT leaves just this lambda, so the caller
    // goes on to its next rider.
    const auto ragdollOf = [](RiderRagdoll& ragdoll, bool on) {
        SCOPED_TRACE(ragdoll.GetObject().Name());
        ASSERT_EQ(ragdoll.bones.size(), 11u);
        EXPECT_FALSE(ragdoll.Thrown());
        EXPECT_FALSE(ragdoll.rig->ActiveSelf());
        for (const RiderRagdoll::Bone& bone : ragdoll.bones) {
            EXPECT_EQ(bone.body->World(), nullptr);
            EXPECT_EQ(bone.body->IsKinematic(), !on);
            EXPECT_EQ(bone.body->GetObject().GetComponent<Collider>()->Enabled(), on);
        }
    };
    // Fetched before the winner is shown, since its ragdoll is expected in the opposite state and
    // is checked apart at the end.
    const auto riders = engine.FindComponents<RiderRagdoll>();
    ASSERT_EQ(riders.size(), 6u);
    // The riders' start switched their ragdolls on, for when they fall, and they ride on.
    for (RiderRagdoll* rider : riders) {
        EXPECT_NE(rider->GetTransform().Parent(), nullptr);
        ragdollOf(*rider, true);
    }
    // The winner standing by the road has its own off.
    Object& winner = *Game_Controller::Static->dummyBiker;
    winner.SetActive(true);
    // Once shown, the winner gets a few frames to bring its ragdoll into its resting state before
    // the check.
    Run(0.1);
    ragdollOf(*winner.GetComponent<RiderRagdoll>(), false);
}

TEST_F(RaceFiguresSceneTest, SnowTracksSnowInFrontOfTheRaceCamera) {
    Race("GameplaySnow");
    Object* snow = engine.FindIncludingInactive("Snowfall");
    ASSERT_NE(snow, nullptr);
    // Being a child of the race camera, the snowfall moves along with the view.
    EXPECT_EQ(&snow->GetTransform().Parent()->GetObject(), Game_Controller::Static->mainCamera.Get());
    EXPECT_FALSE(snow->ActiveSelf()) << "it starts clear";
    // The handler sits on an object of its own, not on the snowfall, which is inactive at first.
    Object* holder = engine.FindIncludingInactive("SnowHandler");
    ASSERT_NE(holder, nullptr);
    const auto* weather = holder->GetComponent<SnowHandler>();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->snow.Get(), snow);
}

// Drops alive now in the fall of weather `name` (0 when the scene has none).
size_t DropsOf(Engine& engine, const char* name) {
    Object* fall = engine.FindIncludingInactive(name);
    if (!fall) return 0;
    size_t drops = 0;
    // Counts direct children only and skips those without a particle system; an emitter on the
    // fall itself or deeper down would not be counted.
    for (size_t i = 0; i < fall->GetTransform().ChildCount(); ++i)
        if (auto* emitter = fall->GetTransform().Child(i).GetObject().GetComponent<ParticleSystem>())
            drops += emitter->ParticleCount();
    return drops;
}

TEST_F(RaceFiguresSceneTest, AFewDirtTracksHaveALightShowerThatComesOnItsSeededTimeAndTheRestNone) {
    struct Case {
        int level;
        bool shower;
    };
    for (const Case c : {Case{3, true}, Case{10, true}, Case{4, false}}) {
        SCOPED_TRACE(c.level);
        // Seeded anew for every case and before the scene loads, so that the weather's random
        // times do not depend on the cases run earlier.
        SnowHandler::SeedSnow(11);
        Race("GameplayDirt", c.level);
        EXPECT_EQ(engine.FindIncludingInactive("Snowfall"), nullptr) << "no snow on dirt";
        Object* shower = engine.FindIncludingInactive("Shower");
        ASSERT_EQ(shower != nullptr, c.shower);
        if (!shower) {
            // Half a minute of racing shows that no shower is created later on either.
            Run(30);
            EXPECT_EQ(DropsOf(engine, "Shower"), 0u);
            continue;
        }
        EXPECT_EQ(&shower->GetTransform().Parent()->GetObject(), Game_Controller::Static->mainCamera.Get());
        const auto* weather = engine.FindIncludingInactive("ShowerHandler")->GetComponent<SnowHandler>();
        ASSERT_NE(weather, nullptr);
        EXPECT_EQ(weather->snow.Get(), shower);
        EXPECT_FALSE(shower->ActiveSelf()) << "it starts dry";
        double since = 0;
        // Waits in half-second steps, giving up about a second after the latest allowed start. The
        // time found is rounded up to the step: a shower that starts at 7.2 s is seen at 7.5 s.
        while (!shower->ActiveSelf() && since < weather->enableMaxTime + 1) {
            Run(0.5);
            since += 0.5;
        }
        ASSERT_TRUE(shower->ActiveSelf());
        EXPECT_GE(since, weather->enableMinTime);
        // The shower has only just been switched on; its emitters need this half second to build
        // up drops.
        Run(0.5);
        EXPECT_GT(DropsOf(engine, "Shower"), 20u);
    }
}

}  // namespace
}  // namespace pm::game
