#pragma once
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Engine.h"
#include "engine/object/Handle.h"

namespace pm {
class Transform;
}

namespace pm::anim {

class Animator;

// The ends of a figure's limbs that inverse kinematics can pin.
enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kIKGoalCount = 4;

// A behaviour on an animator's object that also derives from this gets OnAnimatorIK in each of the
// animator's inverse-kinematics steps: after the frame's pose is applied, before the limbs are solved.
// It is where goals and their weights are set, every frame or once; they keep their values.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(Animator& animator) = 0;
};

// Named states, each playing a motion (a clip, or a blend tree of clips over float parameters);
// float, bool and trigger parameters; transitions between states on conditions of the parameters or
// at an exit time, at once or cross-faded. Each frame, in the animation step (after the frame update,
// the delayed calls and the routines, before the late update), the current state's time advances
// (game time, or real time when asked), its events fire, the first transition whose conditions hold
// is taken, the pose is applied to the targets, and the inverse-kinematics step runs: receivers set
// goals, then each limb with a weight above 0 is solved by two-bone IK.
class Animator final : public Behaviour {
public:
    enum class Clock { Game, Real };
    Clock clock = Clock::Game;

    struct Condition {
        enum class Mode { If, IfNot, Greater, Less };  // If/IfNot: a bool or trigger; Greater/Less: a float
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        // With an exit time the transition waits until the state has played that fraction of its
        // motion (1: to its end) as well as for the conditions.
        bool hasExitTime = false;
        float exitTime = 1;
        // Seconds over which the pose goes from where the transition found it to the new state's
        // (0: at once).
        float duration = 0;
    };

    // The first state added is where the animator starts (at once if it was created already, else
    // when it is created). A blend tree whose thresholds do not
    // increase is an error line naming the state, and the state is not added.
    void AddState(std::string name, Motion motion, float speed = 1);
    void AddTransition(Transition transition);
    void AddFloat(std::string name, float value = 0);
    void AddBool(std::string name, bool value = false);
    void AddTrigger(std::string name);

    // Enters a state at a fraction of its motion, applying its pose at once. An unknown state is an
    // error line naming it and the object, and the current state plays on.
    bool Play(std::string_view state, float normalizedTime = 0);

    // An unknown parameter, or one of another kind, is an error line naming it and the object.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken (which resets it) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Empty until a state is entered.
    const std::string& CurrentState() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    // Seconds of motion time played in the current state (held at the end of a motion that does not loop).
    float StateTime() const { return time_; }
    // StateTime over the motion's duration: 0..1, and past 1 for a motion that loops.
    float NormalizedTime() const;
    bool InTransition() const { return fadeDuration_ > 0; }

    // Advances by `seconds`, applies the pose and runs the inverse-kinematics step (what each frame does).
    void Advance(float seconds);

    // CullUpdateTransforms: while nothing draws frames as they run (a headless game), states, times,
    // blends and events go on, but the pose reaches the joints (the inverse-kinematics step with it)
    // only when asked: by WritePose, and before each draw on demand. A figure only drawn costs
    // nothing to pose there; whatever reads its joints for another use asks first.
    enum class Culling { AlwaysAnimate, CullUpdateTransforms };
    Culling cullingMode = Culling::AlwaysAnimate;
    // Puts the pose of the last step on the joints and runs the inverse-kinematics step with the
    // goals as they are now: the same joints whether the frames wrote their poses or not.
    void WritePose();

    // --- inverse kinematics ---
    // The joints of a limb, by path below this object as for tracks, and the way its middle joint
    // bends (knees forward, elbows out), in this object's space.
    struct Limb {
        std::string upper;
        std::string middle;
        std::string end;
        glm::vec3 pole{0, 0, 1};
    };
    void SetIKLimb(IKGoal goal, Limb limb);
    // Goals in world space. The end of the limb goes to the goal's position by the position weight
    // (0: the animated pose, 1: on the goal) and takes its rotation by the rotation weight. Weights are
    // held to 0..1; a value that is not finite is an error line naming the goal and changes nothing.
    void SetIKPosition(IKGoal goal, glm::vec3 position);
    void SetIKRotation(IKGoal goal, glm::quat rotation);
    void SetIKPositionWeight(IKGoal goal, float weight);
    void SetIKRotationWeight(IKGoal goal, float weight);
    glm::vec3 GetIKPosition(IKGoal goal) const { return goals_[Index(goal)].position; }
    glm::quat GetIKRotation(IKGoal goal) const { return goals_[Index(goal)].rotation; }
    float GetIKPositionWeight(IKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    float GetIKRotationWeight(IKGoal goal) const { return goals_[Index(goal)].rotationWeight; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnSceneStart() override;
    void OnDisabled() override;

private:
    struct State {
        Motion motion;
        float speed = 1;
        float duration = 0;  // of the motion, kept: clips do not change once given
        bool loops = false;
    };
    enum class Kind { Float, Bool, Trigger };
    struct Parameter {
        Kind kind;
        float value = 0;  // bools and triggers: 0 or 1
    };

    // One animated value of one target: a float property, or a joint's local rotation or position.
    enum class Channel { Float, Rotation, Position };
    struct Binding {
        Channel channel;
        std::string path;
        Property property = Property::ImageFillAmount;
        Ref<Object> target;
        // The value before the animator first drove it: what a blend uses where a motion leaves it alone.
        float restFloat = 0;
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 restPosition{0.0f};
    };
    // A pose: a value per binding, and whether the motion drives it.
    struct Pose {
        std::vector<float> floats;
        std::vector<glm::quat> rotations;
        std::vector<glm::vec3> positions;
        std::vector<char> driven;
        // n bindings, none driven.
        void Reset(size_t n) {
            floats.resize(n);
            rotations.resize(n);
            positions.resize(n);
            driven.assign(n, 0);
        }
    };
    // The bindings of each track of a clip.
    struct ClipBindings {
        float duration = 0;
        std::vector<int> tracks;
        std::vector<int> rotations;  // -1 where the joint track has no rotation curve
        std::vector<int> positions;
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
        bool hasLimb = false;
        Limb limb;
        Ref<Transform> upper, middle, end;
        bool reported = false;  // a limb that cannot be solved is reported once
    };

    static int Index(IKGoal goal) { return static_cast<int>(goal); }
    static const char* GoalName(IKGoal goal);
    Parameter* FindParameter(std::string_view name, Kind kind, const char* operation);
    const Parameter* FindParameter(std::string_view name, Kind kind, const char* operation) const;
    bool Holds(const Transition& t) const;
    bool PlayFaded(std::string_view state, float normalizedTime, float fadeSeconds);
    void FireEvents(float from, float to);
    void ReportOnce(const std::string& line);

    void Register(const Motion& motion);
    int BindingFor(Channel channel, const std::string& path, Property property);
    const ClipBindings& BindingsOf(const AnimationClip& clip);
    bool Resolve(Binding& b);
    Pose& Scratch(size_t depth);
    void Sample(const Motion& motion, float time, Pose& out, size_t depth);
    void SampleClip(const AnimationClip& clip, float time, Pose& out);
    void Mix(const Pose& a, const Pose& b, float t, Pose& out) const;
    bool Culled() const;
    void HoldPose();  // a culled step: the pose waits for WritePose or a draw on demand
    void Compute();  // the pose of the current state and fade into output_
    void Write(const Pose& pose);

    void RestoreBeforeIK();
    void RunIK();
    void SolveLimb(IKGoal goal, Goal& g);
    bool ResolveLimb(IKGoal goal, Goal& g);

    std::map<std::string, State, std::less<>> states_;
    std::string firstState_;
    std::vector<Transition> transitions_;
    std::map<std::string, Parameter, std::less<>> parameters_;
    std::string current_;
    float time_ = 0;
    std::set<std::string> reported_;  // problems already reported since the state was entered

    std::vector<Binding> bindings_;
    std::map<const AnimationClip*, ClipBindings> clipBindings_;
    std::deque<Pose> scratch_;  // two a level of blend tree; a deque keeps them in place as it grows
    Pose sampled_;
    Pose output_;  // the pose last applied
    Pose fadeFrom_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;

    std::array<Goal, kIKGoalCount> goals_;
    // The local rotations the last IK step changed, as the animation had left them: put back before
    // the next pose, so that joints no clip drives do not drift frame after frame.
    std::vector<std::pair<Ref<Transform>, glm::quat>> beforeIK_;

    Engine::SystemId system_ = 0;
    int beforeDraw_ = 0;     // the render system's call before a draw on demand
    bool poseWaiting_ = false;  // a culled step's pose is not on the joints yet
    bool createdHookRan_ = false;
    bool started_ = false;
};

}  // namespace pm::anim
