// Six riders of 21 joints each, as a race shows them: a riding blend (lean by "right" inside a crouch
// by "speed"), the airborne pose and three tricks fired by triggers, with hands and feet pinned to a
// moving bike's grips and pegs by two-bone IK in each frame. Prints, per frame for all six, the
// median and 99th percentile of the animation step with IK (CPU microseconds), and of what the
// renderer computes on the CPU for skinned figures: the joint palette and the bounds, for the camera
// and the shadow pass.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/object/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

namespace pm {
namespace {

using anim::Animator;
using anim::IKGoal;

// The axis must have unit length, as glm::angleAxis does not normalise it; the callers here pass
// coordinate axes.
glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// Builds five joints along the middle and eight on each side, 21 in all. A joint's parent is given
// by the index AddJoint returned, so parents have to be added before their children. Offsets are
// relative to the parent.
anim::Skeleton RiderSkeleton() {
    anim::Skeleton s;
    const int hips = s.AddJoint("Hips", -1, {0, 0.95f, 0});
    const int spine = s.AddJoint("Spine", hips, {0, 0.15f, 0});
    const int chest = s.AddJoint("Chest", spine, {0, 0.2f, 0});
    const int neck = s.AddJoint("Neck", chest, {0, 0.2f, 0});
    s.AddJoint("Head", neck, {0, 0.1f, 0});
    // Side -1 makes the joints ending in "L" at negative x, side 1 those ending in "R". Race looks
    // limbs up by these names, so a rename here must be repeated in its SetIKLimb calls.
    for (float side : {-1.0f, 1.0f}) {
        const std::string k = side < 0 ? "L" : "R";
        const int shoulder = s.AddJoint("Shoulder" + k, chest, {0.12f * side, 0.15f, 0});
        const int arm = s.AddJoint("Arm" + k, shoulder, {0.08f * side, 0, 0});
        const int forearm = s.AddJoint("Forearm" + k, arm, {0, -0.28f, 0});
        s.AddJoint("Hand" + k, forearm, {0, -0.26f, 0});
        const int thigh = s.AddJoint("Thigh" + k, hips, {0.1f * side, -0.05f, 0});
        const int shin = s.AddJoint("Shin" + k, thigh, {0, -0.42f, 0});
        const int foot = s.AddJoint("Foot" + k, shin, {0, -0.42f, 0});
        s.AddJoint("Toe" + k, foot, {0, -0.05f, 0.12f});
    }
    return s;
}

// A looping clip of every joint swaying a little about `lean` and `crouch`, keyed four times a second.
std::shared_ptr<anim::AnimationClip> Sway(const anim::Skeleton& s, const std::string& name, float lean, float crouch) {
    auto clip = std::make_shared<anim::AnimationClip>();
    clip->name = name;
    clip->loop = true;
    clip->length = 1;
    for (size_t j = 0; j < s.Size(); ++j) {
        // The path ties the track to its joint. Only rotation receives keys; the other channel
        // stays empty.
        anim::JointTrack track{s.Path(static_cast<int>(j)), {}, {}};
        // Five keys, at 0, 0.25, 0.5, 0.75 and 1 second: the last one falls on the clip's length.
        for (int k = 0; k <= 4; ++k) {
            // 1.57 is about a quarter turn in radians, so key 4 comes back to nearly the value of
            // key 0 and the loop closes without a visible jump. Adding j shifts the phase, so the
            // joints do not all sway in step. The swing is at most 3 degrees either way.
            const float wobble = 3 * std::sin(k * 1.57f + static_cast<float>(j));
            // The right-hand factor acts first: the joint crouches about x, then leans about z.
            track.rotation.keys.push_back({k * 0.25f, Turn(lean, {0, 0, 1}) * Turn(crouch + wobble, {1, 0, 0})});
        }
        clip->joints.push_back(std::move(track));
    }
    return clip;
}

// Sets the four goals to the bike's grips and pegs each IK step.
struct Grips : Behaviour, anim::AnimatorIKReceiver {
    // Indexed by IKGoal value. OnAnimatorIK dereferences each entry without a check, so all of
    // them must be filled before the animator first advances.
    Transform* points[anim::kIKGoalCount] = {};
    void OnAnimatorIK(Animator& animator) override {
        for (int g = 0; g < anim::kIKGoalCount; ++g) {
            const auto goal = static_cast<IKGoal>(g);
            // Full weight for position and rotation, so that the goal rather than the clip decides
            // where the hand or foot ends up.
            animator.SetIKPositionWeight(goal, 1);
            animator.SetIKRotationWeight(goal, 1);
            animator.SetIKPosition(goal, points[g]->Position());
            animator.SetIKRotation(goal, points[g]->Rotation());
        }
    }
};

// Plain pointers to objects and components created through the engine of Race. They own nothing
// and are of use only while that engine lives.
struct Rider {
    Transform* bike = nullptr;
    Animator* animator = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

struct Race {
    // Member order matters: the engine is constructed from the clock, and the skeleton has to
    // exist before the constructor body builds the mesh and clips from it.
    StepClock clock;
    Engine engine{clock};
    std::vector<Rider> riders;
    anim::Skeleton skeleton = RiderSkeleton();

    // Builds one skin mesh and one riding blend tree that all six riders share, then gives each
    // rider its own bike, joints, animator, and air and trick clips.
    Race() {
        // One box per joint, as a low-poly figure is made.
        anim::SkinBuilder builder(skeleton, "Rider");
        for (size_t j = 0; j < skeleton.Size(); ++j)
            builder.Add(*Meshes::Box({0.12f, 0.2f, 0.12f}), static_cast<int>(j), glm::translate(glm::mat4(1.0f), {0, -0.1f, 0}));
        const auto mesh = builder.Build();
        auto riding = std::make_shared<anim::BlendTree>();
        riding->parameter = "speed";
        // The two crouch angles become thresholds 0 and 105 on "speed". Drive keeps speed between
        // 0 and 100, so the blend stays inside that range and both lean trees take part at nearly
        // all speeds.
        for (float crouch : {0.0f, 35.0f}) {
            auto lean = std::make_shared<anim::BlendTree>();
            lean->parameter = "right";
            lean->children = {{-1, Sway(skeleton, "LeanLeft", 25, crouch)}, {0, Sway(skeleton, "Ride", 0, crouch)},
                              {1, Sway(skeleton, "LeanRight", -25, crouch)}};
            riding->children.push_back({crouch * 3, lean});
        }
        engine.BuildObjects([&] {
            for (int i = 0; i < 6; ++i) {
                Rider r;
                r.bike = &engine.CreateObject("Bike").GetTransform();
                r.bike->SetPosition({i * 3.0f, 0, 0});
                // The order must match the numbering of IKGoal, because Grips casts the index
                // straight to a goal. Reordering one without the other would pin hands to pegs.
                const char* names[] = {"PegL", "PegR", "GripL", "GripR"};
                const glm::vec3 at[] = {{-0.15f, 0.35f, 0.05f}, {0.15f, 0.35f, 0.05f}, {-0.3f, 1.05f, 0.45f}, {0.3f, 1.05f, 0.45f}};
                // The figure and the four grip points are all children of the bike, so moving the
                // bike carries them along and the IK has to follow new world positions in every
                // frame.
                Object& figure = engine.CreateObject("Figure", r.bike);
                Grips& grips = figure.AddComponent<Grips>();
                for (int g = 0; g < 4; ++g) {
                    grips.points[g] = &engine.CreateObject(names[g], r.bike).GetTransform();
                    grips.points[g]->SetLocalPosition(at[g]);
                }
                // Creates this rider's own joint objects under the figure. Bind then connects the
                // shared mesh to them, so it has to come after.
                const auto joints = skeleton.CreateJoints(engine, figure.GetTransform());
                r.skin = &figure.AddComponent<SkinnedMeshRenderer>();
                r.skin->mesh = mesh;
                skeleton.Bind(*r.skin, joints);
                r.animator = &figure.AddComponent<Animator>();
                Animator& a = *r.animator;
                a.AddFloat("speed");
                a.AddFloat("right");
                // Starts true, so the rider stays in Riding until Drive clears it.
                a.AddBool("grounded", true);
                a.AddState("Riding", riding);
                a.AddState("Air", Sway(skeleton, "Air", 0, -15));
                a.AddTransition({"Riding", "Air", {{"grounded", Animator::Condition::Mode::IfNot}}, false, 1, 0.15f});
                a.AddTransition({"Air", "Riding", {{"grounded", Animator::Condition::Mode::If}}, false, 1, 0.15f});
                // Each trick uses one name for both its trigger and its state. The only way in is
                // from Riding, so no transition leads from Air straight into a trick.
                for (const char* trick : {"Left", "Jump", "Right"}) {
                    a.AddTrigger(trick);
                    a.AddState(trick, Sway(skeleton, trick, 40, 10));
                    a.AddTransition({"Riding", trick, {{trick, Animator::Condition::Mode::If}}, false, 1, 0.1f});
                    // The condition list is empty, so no parameter decides the return to Riding.
                    // The flag that is false on the conditional transitions is true here.
                    a.AddTransition({trick, "Riding", {}, true, 1, 0.2f});
                }
                for (const char* k : {"L", "R"}) {
                    const std::string s(k);
                    // Each limb is given as three joint paths from its root to its tip: thigh,
                    // shin, foot here and arm, forearm, hand below.
                    a.SetIKLimb(s == "L" ? IKGoal::LeftFoot : IKGoal::RightFoot,
                                {skeleton.Path(skeleton.Find("Thigh" + s)), skeleton.Path(skeleton.Find("Shin" + s)),
                                 skeleton.Path(skeleton.Find("Foot" + s)), {0, 0, 1}});
                    a.SetIKLimb(s == "L" ? IKGoal::LeftHand : IKGoal::RightHand,
                                {skeleton.Path(skeleton.Find("Arm" + s)), skeleton.Path(skeleton.Find("Forearm" + s)),
                                 skeleton.Path(skeleton.Find("Hand" + s)), {s == "L" ? -1.0f : 1.0f, 0, -1}});
                }
                riders.push_back(r);
            }
        });
    }

    // What the race does to the riders in a frame: bikes move and lean, parameters follow.
    void Drive(int frame) {
        const float t = frame / 60.0f;
        for (size_t i = 0; i < riders.size(); ++i) {
            Rider& r = riders[i];
            // Each rider runs one second ahead of the one before, so the six do not share a pose
            // or change state in the same frame.
            const float phase = t + static_cast<float>(i);
            r.bike->SetPosition({i * 3.0f, 0.2f * std::sin(phase), t * 25});
            r.bike->SetRotation(Turn(20 * std::sin(phase * 0.7f), {0, 0, 1}));
            r.animator->SetFloat("speed", 50 + 50 * std::sin(phase * 0.3f));
            r.animator->SetFloat("right", std::sin(phase * 0.7f));
            // Grounded for the first 4.5 seconds of every five, then airborne for half a second.
            // Rider 0 leaves the ground at t = 4.5 and rider 1 at t = 3.5.
            r.animator->SetBool("grounded", std::fmod(phase, 5.0f) < 4.5f);
            // Each rider gets a trigger every 180 frames, staggered by 30: rider 0 at frames 0 and
            // 180, rider 5 at 150 and 330. Riders 0 and 3 do "Left", 1 and 4 "Jump", 2 and 5
            // "Right".
            if (frame % 180 == static_cast<int>(i) * 30) r.animator->SetTrigger(i % 3 == 0 ? "Left" : i % 3 == 1 ? "Jump" : "Right");
        }
    }
};

// Sorts the caller's samples in place and picks by index: with 3000 samples, the median is entry
// 1500 and the 99th percentile entry 2970. At least one sample is needed.
void Report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_AnimateAndIKSixRiders(benchmark::State& state) {
    Race race;
    int frame = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        // Runs before the clock is read, so the cost of moving bikes and setting parameters stays
        // out of the samples. The time the benchmark library itself reports does include it.
        race.Drive(frame++);
        const auto start = std::chrono::steady_clock::now();
        for (Rider& r : race.riders) r.animator->Advance(1.0f / 60);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, micros);
}
// The fixed count gives the percentiles the same number of samples in each run and plays the same
// 3000 frames, or 50 seconds of riding.
BENCHMARK(BM_AnimateAndIKSixRiders)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_SkinPaletteAndBoundsSixRiders(benchmark::State& state) {
    Race race;
    int frame = 0;
    std::vector<double> micros;
    glm::vec3 lo, hi;
    for (auto _ : state) {
        race.Drive(frame++);
        // The pose must be advanced so that each frame has new joint positions to work from, but
        // here that happens outside the timed part.
        for (Rider& r : race.riders) r.animator->Advance(1.0f / 60);
        const auto start = std::chrono::steady_clock::now();
        for (Rider& r : race.riders) {
            // As the renderer does: bounds for the camera and the shadow pass, the palette for each.
            for (int pass = 0; pass < 2; ++pass) {
                // The results are otherwise unused; DoNotOptimize stops the compiler from dropping
                // the work.
                benchmark::DoNotOptimize(r.skin->WorldBounds(lo, hi));
                benchmark::DoNotOptimize(r.skin->BoneMatrices());
            }
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, micros);
}
BENCHMARK(BM_SkinPaletteAndBoundsSixRiders)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();
