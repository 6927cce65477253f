// The rider figure built in code: its joints, its skin, and the animator's states and blends.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/RiderFigure.h"

namespace pm::game {
namespace {

const RiderColours kColours{{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.3f, 0.8f, 1},
                            {1, 1, 1, 1},         {0.1f, 0.1f, 0.1f, 1}, {0.3f, 0.3f, 0.3f, 1}};

struct RiderFigureTest : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    LogCapture log;
    RiderFigure rider;

    void SetUp() override {
        engine.BuildObjects([&] { rider = BuildRiderFigure(engine, kColours, nullptr); });
        ASSERT_NE(rider.animator, nullptr);
    }
    Transform& Joint(const char* name) { return *rider.joints.at(static_cast<size_t>(RiderSkeleton().Find(name))); }
    // Where the chest's up points, in world space.
    glm::vec3 ChestUp() { return Joint("Chest").Rotation() * glm::vec3(0, 1, 0); }
};

TEST_F(RiderFigureTest, HasTheJointsOfARiderInOneTreeAndASkinOnAllOfThem) {
    const anim::Skeleton& s = RiderSkeleton();
    ASSERT_EQ(s.Size(), 19u);
    ASSERT_EQ(rider.joints.size(), s.Size());
    for (const char* side : {"L", "R"}) {
        const std::string L(side);
        EXPECT_EQ(s.Path(s.Find("Foot" + L)), "Hips/Thigh" + L + "/Shin" + L + "/Foot" + L);
        EXPECT_EQ(s.Path(s.Find("Hand" + L)), "Hips/Spine/Chest/Shoulder" + L + "/UpperArm" + L + "/Forearm" + L + "/Hand" + L);
    }
    EXPECT_EQ(s.Path(s.Find("Head")), "Hips/Spine/Chest/Neck/Head");
    // Each joint object hangs below its parent joint's object, the hips below the rider.
    for (size_t j = 0; j < s.Size(); ++j) {
        const int parent = s.Joints()[j].parent;
        EXPECT_EQ(rider.joints[j]->GetObject().Name(), s.Joints()[j].name);
        EXPECT_EQ(rider.joints[j]->Parent(), parent < 0 ? &rider.root->GetTransform() : rider.joints[static_cast<size_t>(parent)])
            << s.Joints()[j].name;
    }
    // The right side is +X, as on the bikes.
    EXPECT_GT(Joint("HandR").Position().x, 0.2f);
    EXPECT_LT(Joint("FootL").Position().x, -0.05f);

    // Every vertex is weighted, every bone has some of the skin, and the palette fits the shader.
    const Mesh& mesh = *rider.skin->mesh;
    ASSERT_EQ(mesh.Skin().size(), mesh.Vertices().size());
    ASSERT_LE(rider.skin->bones.size(), SkinnedMeshRenderer::kMaxBones);
    std::vector<int> vertices(s.Size(), 0);
    for (const SkinWeights& w : mesh.Skin()) ++vertices[w.joints[0]];
    for (size_t j = 0; j < s.Size(); ++j) EXPECT_GT(vertices[j], 0) << s.Joints()[j].name;
}

TEST_F(RiderFigureTest, ReachesEachStateByItsParameterOrTrigger) {
    anim::Animator& a = *rider.animator;
    a.Advance(0.02f);
    EXPECT_EQ(a.CurrentState(), kRidingState);
    EXPECT_TRUE(a.GetBool(kRiderGrounded)) << "a rider starts on the ground";

    a.SetBool(kRiderGrounded, false);
    a.Advance(0.02f);
    EXPECT_EQ(a.CurrentState(), kAirborneState);
    a.SetBool(kRiderGrounded, true);
    a.Advance(0.02f);
    EXPECT_EQ(a.CurrentState(), kRidingState);

    // Each trick from the ground and from the air, and back to riding once it has played.
    for (bool grounded : {true, false}) {
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(kRiderTrickTriggers[i]) + (grounded ? " on the ground" : " in the air"));
            a.SetBool(kRiderGrounded, grounded);
            a.Advance(0.3f);
            a.SetTrigger(kRiderTrickTriggers[i]);
            a.Advance(0.02f);
            EXPECT_EQ(a.CurrentState(), kTrickStates[i]);
            a.Advance(0.5f);
            EXPECT_EQ(a.CurrentState(), kTrickStates[i]) << "a trick plays to its end";
            a.SetBool(kRiderGrounded, true);
            for (int k = 0; k < 40; ++k) a.Advance(0.02f);
            EXPECT_EQ(a.CurrentState(), kRidingState);
        }
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(RiderFigureTest, LeansTheWayRightSaysAndCrouchesWithSpeed) {
    anim::Animator& a = *rider.animator;
    struct Case {
        float right;
        float sign;  // of the chest's sideways tilt: +1 toward the right (+X)
    };
    for (const Case& c : {Case{-1, -1}, {0, 0}, {1, 1}, {0.5f, 1}}) {
        SCOPED_TRACE(c.right);
        a.SetFloat(kRiderRight, c.right);
        a.Advance(0.02f);
        const float tilt = ChestUp().x;
        if (c.sign == 0)
            EXPECT_NEAR(tilt, 0, 1e-4f);
        else
            EXPECT_GT(tilt * c.sign, 0.2f * std::abs(c.right));
    }
    a.SetFloat(kRiderRight, 0);
    a.SetFloat(kRiderSpeed, 0);
    a.Advance(0.02f);
    const float uprightHead = Joint("Head").Position().y;
    const float uprightLean = ChestUp().z;
    a.SetFloat(kRiderSpeed, kFullCrouchSpeed);
    a.Advance(0.02f);
    const float crouchedHead = Joint("Head").Position().y;
    EXPECT_LT(crouchedHead, uprightHead - 0.04f) << "down behind the bars";
    EXPECT_GT(ChestUp().z, uprightLean + 0.1f) << "leaning further forward";
    a.SetFloat(kRiderSpeed, kFullCrouchSpeed / 2);
    a.Advance(0.02f);
    EXPECT_GT(Joint("Head").Position().y, crouchedHead + 0.01f) << "part of the way at half the speed";
    EXPECT_LT(Joint("Head").Position().y, uprightHead - 0.01f);
}

// On each garage bike, in every pose: hands on the grips, boots on the pegs; riding, the knees
// outside the tank.
TEST(SeatedRider, HoldsTheGripsStandsOnThePegsAndKeepsItsKneesOffTheTank) {
    for (int number = 1; number <= kBikeCount; ++number) {
        SCOPED_TRACE(number);
        StepClock clock;
        Engine engine{clock};
        LogCapture log;
        RenderSystem drawn(engine, nullptr);  // as the garage is: drawn every frame, so posed every step
        Object* bike = nullptr;
        RiderFigure rider;
        engine.BuildObjects([&] {
            bike = &BuildBikeModel(engine, number, nullptr);
            bike->GetTransform().SetPosition({2, 0.2f, -1});
            bike->GetTransform().SetEulerAngles({0, 130, 0});
            rider = SeatRiderOnBike(engine, *bike, number, kColours);
        });
        const anim::Skeleton& s = RiderSkeleton();
        const auto at = [&](const char* joint) { return rider.joints[static_cast<size_t>(s.Find(joint))]->Position(); };
        const Transform& frame = bike->GetTransform();
        // In every pose, half way through; riding last, for the knees below.
        rider.animator->SetBool(kRiderGrounded, false);
        for (const char* state : {kAirborneState, kTrickStates[0], kTrickStates[1], kTrickStates[2], kRidingState}) {
            rider.animator->Play(state, 0.5f);
            rider.animator->Advance(0);
            for (const auto& [end, point] : {std::pair{"HandR", "GripR"}, {"HandL", "GripL"}, {"FootR", "PegR"}, {"FootL", "PegL"}}) {
                const Transform* p = frame.Find(point);
                ASSERT_NE(p, nullptr) << point;
                EXPECT_LT(glm::length(at(end) - p->Position()), 2e-3f) << end << " in " << state;
            }
        }
        // The tank and its shrouds fill the box of y 0.69..1.05 and z -0.13..0.47 to 0.17 either side
        // of the middle, at the bike's scale; a thigh is 7 cm thick round its bone.
        constexpr float kTankHalfWidth = 0.17f, kThighRadius = 0.07f;
        const float scale = BikeTraitsOf(number).scale;
        for (const auto& [hip, knee] : {std::pair{"ThighL", "ShinL"}, {"ThighR", "ShinR"}}) {
            for (float t = 0.25f; t <= 1.0f; t += 0.25f) {
                const glm::vec3 local = frame.InverseTransformPoint(glm::mix(at(hip), at(knee), t)) / scale;
                const bool besideTank = local.y > 0.69f && local.y < 1.05f && local.z > -0.13f && local.z < 0.47f;
                if (besideTank) {
                    EXPECT_GT(std::abs(local.x) - kThighRadius, kTankHalfWidth) << hip << " in the tank at " << t << " of the thigh";
                }
            }
        }
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

}  // namespace
}  // namespace pm::game
