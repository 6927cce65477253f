// A rider thrown off when its bike falls: out of the physics while it sits, its capsules taking the
// figure's pose and the bike's velocity at the fall, knees and elbows bending only their own way,
// lying on the road rather than in it, seated again once its bike is put back, the same every run.
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "game/race/CrashRecovery.h"
#include "game/race/EnableRagdoll.h"
#include "game/race/RiderRagdoll.h"
#include "game/scenes/RaceRiderBikes.h"
#include "game/scenes/RaceTrackLayers.h"
#include "game/scenes/RiderFigure.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "tests/packages/vehicle/RaceRig.h"
#include "tests/support/TestTrack.h"

namespace pm::game {
namespace {

constexpr int kSteps = vehicle::testing::RaceRig::kStepsPerSecond;
const RiderColours kColours{glm::vec4(1), glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 1, 1),
                            glm::vec4(1), glm::vec4(0, 0, 0, 1), glm::vec4(0.2f, 0.2f, 0.2f, 1)};

float BendAboutX(glm::quat q) {
    if (q.w < 0) q = -q;  // the same turn, within half a turn either way
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// The test track's road on the ground layer and one seated rider: the player's bike (its own crash
// recovery puts it back) or a computer rider's (its driver does), rolled `roll` degrees about its
// heading and moving at `speed` m/s along the road.
struct FallRig {
    const pm::testing::TestTrack& layout = pm::testing::GetTestTrack();
    vehicle::testing::RaceRig rig;
    Object* bike = nullptr;
    Rigidbody* body = nullptr;
    RiderFigure figure;
    CrashRecovery* recovery = nullptr;

    FallRig(bool computer, float roll, float speed) {
        rig.engine.Find("Road")->SetLayer(kTrackGroundLayer);
        SetRagdollCollisions(rig.physics.ActiveWorld());
        const pm::testing::TrackMark at = layout.MarkAt(60);
        // Rolled over, the body would start inside the road: lift it by as much as the roll turns it down.
        const float lift = 0.05f + 0.65f * (1 - std::cos(glm::radians(roll)));
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), at.forward));
        const glm::quat pose = glm::angleAxis(glm::radians(roll), at.forward) * glm::quatLookAtLH(at.forward, glm::vec3(0, 1, 0));
        if (computer) {
            bike = &rig.AddRiderAt("MARCO", at.position + right * 2.0f + glm::vec3(0, lift, 0), at.forward, 7);
            bike->GetTransform().SetRotation(pose);
        } else {
            std::vector<float> checkpoints;
            for (const auto& mark : layout.checkpoints) checkpoints.push_back(mark.distance);
            auto& track = rig.engine.CreateObject("Track").AddComponent<racepos::RaceTrack>(
                racepos::TrackPath("test track", layout.centreLine), checkpoints, layout.roadWidth);
            bike = &rig.engine.CreateObject("Player");
            bike->GetTransform().SetPosition(at.position + right * 2.0f + glm::vec3(0, lift, 0));
            bike->GetTransform().SetRotation(pose);
            const bike::BikeSettings settings;
            bike::AddBikeBody(*bike, settings);
            bike->AddComponent<bike::BikePhysics>(settings);
            bike->AddComponent<racepos::RacePosition>().track = &track;
            bike->AddComponent<racepos::RaceLap>();
            recovery = &bike->AddComponent<CrashRecovery>();
        }
        body = bike->GetComponent<Rigidbody>();
        body->SetVelocity(at.forward * speed);
        const RaceBike drawn = BuildRaceBike(rig.engine, 1, bike->GetTransform(), PaintMaterial(glm::vec4(1, 0, 0, 1), "Paint"));
        figure = SeatRiderOnBike(rig.engine, *drawn.root, 1, kColours);
    }

    // Steps until `done` holds, at most `seconds`; whether it did.
    template <typename Done>
    bool StepUntil(double seconds, Done done) {
        for (int i = 0; i < seconds * kSteps; ++i) {
            if (done()) return true;
            rig.Steps(1);
        }
        return done();
    }
    size_t Bodies() { return rig.physics.ActiveWorld().BodyCount(); }
};

struct Faller {
    const char* who;
    bool computer;
};
constexpr Faller kFallers[] = {{"the player", false}, {"a computer rider", true}};

TEST(RiderRagdoll, AFallingBikeThrowsItsRiderWhoSitsAgainOnceTheBikeIsPutBack) {
    for (const Faller& f : kFallers) {
        SCOPED_TRACE(f.who);
        FallRig fall(f.computer, 85, 8);
        RiderRagdoll& ragdoll = *fall.figure.ragdoll;
        Transform& rider = fall.figure.root->GetTransform();
        Transform* seat = rider.Parent();
        const glm::vec3 seated = rider.LocalPosition();
        ASSERT_EQ(ragdoll.bones.size(), 11u);
        fall.rig.Steps(1);
        EXPECT_EQ(fall.Bodies(), 1u) << "seated, the capsules are out of the physics";

        glm::vec3 bikeVelocity(0);
        ASSERT_TRUE(fall.StepUntil(1, [&] {
            bikeVelocity = fall.body->Velocity();
            return ragdoll.Thrown();
        }));
        // One step after the throw: each capsule where its joint is, and the lot carried on as the bike
        // went (the ground it lands on and the bike's own turn take their share).
        glm::vec3 mean(0);
        for (const RiderRagdoll::Bone& bone : ragdoll.bones) {
            SCOPED_TRACE(bone.body->GetObject().Name());
            EXPECT_FALSE(bone.body->IsKinematic());
            EXPECT_LT(glm::distance(bone.body->GetTransform().Position(), bone.joint->Position()), 0.02f);
            mean += bone.body->Velocity() / static_cast<float>(ragdoll.bones.size());
        }
        const glm::vec3 heading = glm::normalize(glm::vec3(bikeVelocity.x, 0, bikeVelocity.z));
        EXPECT_NEAR(glm::dot(mean, heading), glm::dot(bikeVelocity, heading), 2.0f);
        EXPECT_EQ(fall.Bodies(), 12u);
        EXPECT_FALSE(fall.figure.animator->Enabled()) << "the capsules move the figure now";

        fall.rig.Steps(kSteps / 2);
        EXPECT_EQ(rider.Parent(), nullptr) << "it let go of the bike";
        const float road = fall.layout.MarkAt(60).position.y;
        const glm::vec3 hips = fall.figure.joints[0]->Position();
        EXPECT_GT(hips.y, road - 0.2f) << "it lies on the road, not in it";
        EXPECT_GT(glm::distance(hips, fall.body->Position()), 0.3f) << "it came off the bike";

        ASSERT_TRUE(fall.StepUntil(3, [&] { return !ragdoll.Thrown(); }));
        EXPECT_EQ(rider.Parent(), seat);
        EXPECT_EQ(rider.LocalPosition(), seated);
        EXPECT_TRUE(fall.figure.animator->Enabled());
        EXPECT_FALSE(fall.figure.root->GetComponent<EnableRagdoll>()->bndaDown);
        fall.rig.Steps(1);
        EXPECT_EQ(fall.Bodies(), 1u) << "seated again, the capsules are out again";
        EXPECT_EQ(ragdoll.Throws(), 1);
    }
}

TEST(RiderRagdoll, AHeadOnHitThrowsTheRiderOnAtTheSpeedTheBikeHadBeforeIt) {
    FallRig fall(false, 0, 20);
    const pm::testing::TrackMark ahead = fall.layout.MarkAt(65);
    Object& wall = fall.rig.engine.CreateObject("Wall");
    wall.GetTransform().SetPosition(ahead.position + glm::vec3(0, 1.5f, 0));
    wall.GetTransform().SetRotation(glm::quatLookAtLH(ahead.forward, glm::vec3(0, 1, 0)));
    wall.AddComponent<BoxCollider>(glm::vec3(30, 3, 0.5f));
    RiderRagdoll& ragdoll = *fall.figure.ragdoll;
    const auto& state = fall.bike->GetComponent<bike::BikePhysics>()->State();
    ASSERT_TRUE(fall.StepUntil(1, [&] { return ragdoll.Thrown(); }));
    EXPECT_TRUE(state.fallenByHit);
    const glm::vec3 heading = glm::normalize(glm::vec3(ahead.forward.x, 0, ahead.forward.z));
    glm::vec3 mean(0);
    for (const RiderRagdoll::Bone& bone : ragdoll.bones) mean += bone.body->Velocity() / static_cast<float>(ragdoll.bones.size());
    EXPECT_LT(glm::dot(fall.body->Velocity(), heading), 8.0f) << "the wall stopped the bike";
    EXPECT_GT(glm::dot(mean, heading), 16.0f) << "not its rider";
    ASSERT_TRUE(fall.StepUntil(3, [&] { return !ragdoll.Thrown(); }));
    EXPECT_EQ(ragdoll.Throws(), 1);
}

TEST(RiderRagdoll, KneesAndElbowsBendOnlyTheirOwnWayWhileTheRiderTumbles) {
    FallRig fall(false, 120, 20);
    RiderRagdoll& ragdoll = *fall.figure.ragdoll;
    ASSERT_TRUE(fall.StepUntil(1, [&] { return ragdoll.Thrown(); }));
    // A limit gives a little for a step or two as the rider hits the road at speed, never far.
    constexpr float kGive = 8, kMostGive = 40;
    int samples = 0, outside = 0;
    for (int step = 0; step < kSteps && ragdoll.Thrown(); ++step) {
        fall.rig.Steps(1);
        for (const RiderRagdoll::Bone& bone : ragdoll.bones) {
            if (!bone.hinge) continue;
            ++samples;
            const float bend = BendAboutX(bone.joint->LocalRotation());
            outside += bend < bone.minBend - kGive || bend > bone.maxBend + kGive;
            EXPECT_GE(bend, bone.minBend - kMostGive) << bone.joint->GetObject().Name() << " at step " << step;
            EXPECT_LE(bend, bone.maxBend + kMostGive) << bone.joint->GetObject().Name() << " at step " << step;
        }
    }
    EXPECT_GT(samples, 4 * kSteps / 2);
    EXPECT_LT(outside, samples / 20);
}

// The same every run, and the same whether the frames are drawn (each puts the figure's pose on its
// joints) or not (a headless race, where the throw asks for the pose): replays and checks depend on it.
TEST(RiderRagdoll, AThrowIsTheSameEveryRunDrawnOrNot) {
    const auto run = [](bool drawn) {
        FallRig fall(true, 85, 12);
        RenderSystem render(fall.rig.engine, nullptr);
        render.SetDrawOnDemand(!drawn);
        fall.rig.Steps(kSteps);
        EXPECT_TRUE(fall.figure.ragdoll->Thrown());
        glm::vec3 hips = fall.figure.joints[0]->Position();
        return std::pair(fall.rig.Checksum(), hips);
    };
    const auto headless = run(false);
    EXPECT_EQ(run(false), headless);
    EXPECT_EQ(run(true), headless);
}

// How deep the lowest point of a capsule lies under the road below it (0 when clear of it).
float DepthInRoad(FallRig& fall, const Rigidbody& body) {
    const auto& capsule = *body.GetObject().GetComponent<CapsuleCollider>();
    const Transform& t = body.GetTransform();
    const glm::vec3 half(0, capsule.Height() * 0.5f - capsule.Radius(), 0);
    const glm::vec3 a = t.TransformPoint(capsule.Center() + half), b = t.TransformPoint(capsule.Center() - half);
    const glm::vec3 lowest = (a.y < b.y ? a : b) - glm::vec3(0, capsule.Radius() * t.LossyScale().y, 0);
    QueryFilter road;
    road.layers = LayerBit(kTrackGroundLayer);
    RaycastHit hit;
    if (!fall.rig.physics.ActiveWorld().Raycast(lowest + glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), 40, hit, road)) return 0;
    return std::max(0.0f, hit.point.y - lowest.y);
}

// A bike that lies on its side or its back before it counts as fallen has its seated rider partly in
// the road: the throw starts it clear of the road, and the rider's trunk tumbles along on the road,
// not in it.
TEST(RiderRagdoll, ARiderThrownAtSpeedLiesOnTheRoadNotInIt) {
    struct Case {
        const char* what;
        bool computer;
        float roll, speed;
    };
    const Case cases[] = {{"the player on its side at 20 m/s", false, 85, 20},
                          {"the player over the top at 20 m/s", false, 150, 20},
                          {"a computer rider on its side at 20 m/s", true, 85, 20},
                          {"a computer rider upside down at 25 m/s", true, 175, 25}};
    constexpr size_t kTrunk = 3;              // pelvis, chest and head lead the bones
    constexpr float kMostDepth = 0.05f;       // m: a contact's give, well short of the trunk's 0.13 m radius
    constexpr float kRestingDepth = 0.04f;    // still sliding as it sits again
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FallRig fall(c.computer, c.roll, c.speed);
        RiderRagdoll& ragdoll = *fall.figure.ragdoll;
        ASSERT_TRUE(fall.StepUntil(1, [&] { return ragdoll.Thrown(); }));
        float deepest = 0, last = 0;
        for (int step = 0; step < kSteps && ragdoll.Thrown(); ++step) {
            last = 0;
            for (size_t i = 0; i < kTrunk; ++i) last = std::max(last, DepthInRoad(fall, *ragdoll.bones[i].body));
            deepest = std::max(deepest, last);
            fall.rig.Steps(1);
        }
        EXPECT_LT(deepest, kMostDepth);
        EXPECT_LT(last, kRestingDepth) << "where it came to lie";
    }
}

}  // namespace
}  // namespace pm::game
