#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/object/Behaviour.h"

namespace pm::anim {

// Named states, each playing a clip; float, bool and trigger parameters; transitions between states
// on conditions of the parameters or at an exit time. Each frame the current state's time advances
// (game time, or real time when asked), its events fire, the first transition whose conditions hold
// is taken, and the clip's tracks are applied to their targets.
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
        // clip (1: to its end) as well as for the conditions.
        bool hasExitTime = false;
        float exitTime = 1;
    };

    // The first state added is where the animator starts.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    void AddTransition(Transition transition);
    void AddFloat(std::string name, float value = 0);
    void AddBool(std::string name, bool value = false);
    void AddTrigger(std::string name);

    // Enters a state at a fraction of its clip, applying its pose at once. An unknown state is an
    // error line naming it and the object, and the current state plays on.
    bool Play(std::string_view state, float normalizedTime = 0);

    // An unknown parameter, or one of another kind, is an error line naming it and the object.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Empty until a state is entered.
    const std::string& CurrentState() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    // Seconds of clip time played in the current state (held at the end of a clip that does not loop).
    float StateTime() const { return time_; }
    // StateTime over the clip's duration: 0..1, and past 1 for a clip that loops.
    float NormalizedTime() const;

    // Advances by `seconds` of clip time and applies the pose (what each frame does).
    void Advance(float seconds);

protected:
    void OnCreated() override;
    void Update() override;

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    enum class Kind { Float, Bool, Trigger };
    struct Parameter {
        Kind kind;
        float value = 0;  // bools and triggers: 0 or 1
    };

    Parameter* FindParameter(std::string_view name, Kind kind, const char* operation);
    const Parameter* FindParameter(std::string_view name, Kind kind, const char* operation) const;
    bool Holds(const Transition& t) const;
    void Enter(const std::string& name, float normalizedTime);
    void FireEvents(float from, float to);
    void Apply();

    std::map<std::string, State, std::less<>> states_;
    std::string firstState_;
    std::vector<Transition> transitions_;
    std::map<std::string, Parameter, std::less<>> parameters_;
    std::string current_;
    float time_ = 0;
    bool missingReported_ = false;  // a track without a target is reported once per state entry
};

}  // namespace pm::anim
