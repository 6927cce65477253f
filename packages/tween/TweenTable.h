#pragma once
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "packages/tween/TweenEngine.h"

namespace pm::tween {

// One value of an argument table: a number, a switch, a name, a vector, a colour, a callback or the
// object a callback belongs to.
class TweenArg {
public:
    using Value = std::variant<double, bool, std::string, glm::vec3, glm::vec4, std::function<void()>,
                               std::function<void(float)>, std::function<void(glm::vec4)>, const Handled*>;

    TweenArg(double v) : value(v) {}  // NOLINT: the table reads as {"time", 0.5}
    TweenArg(float v) : value(static_cast<double>(v)) {}  // NOLINT
    TweenArg(int v) : value(static_cast<double>(v)) {}  // NOLINT
    // Only a real bool: a pointer or a lambda must not turn into one.
    template <class B>
        requires std::same_as<B, bool>
    TweenArg(B v) : value(v) {}  // NOLINT
    TweenArg(const char* v) : value(std::string(v)) {}  // NOLINT
    TweenArg(std::string v) : value(std::move(v)) {}  // NOLINT
    TweenArg(glm::vec3 v) : value(v) {}  // NOLINT
    TweenArg(glm::vec4 v) : value(v) {}  // NOLINT
    TweenArg(const Handled* v) : value(v) {}  // NOLINT
    // A callback of no arguments, of a float or of a colour, told apart by what it can be called with.
    template <class F>
        requires std::invocable<F&> || std::invocable<F&, float> || std::invocable<F&, glm::vec4>
    TweenArg(F&& call) : value(Wrap(std::forward<F>(call))) {}  // NOLINT

    Value value;

private:
    template <class F>
    static Value Wrap(F&& call) {
        if constexpr (std::invocable<F&>)
            return std::function<void()>(std::forward<F>(call));
        else if constexpr (std::invocable<F&, float>)
            return std::function<void(float)>(std::forward<F>(call));
        else
            return std::function<void(glm::vec4)>(std::forward<F>(call));
    }
};

// Keys and values, e.g. {{"position", glm::vec3(0, 1, 0)}, {"time", 4}, {"easetype", "linear"}}.
using TweenArgs = std::vector<std::pair<std::string, TweenArg>>;

// Tweens driven by argument tables. Each call starts one tween on the object's transform (or, for
// ValueTo, a value that lives as long as `owner`) and returns whether it was accepted; a refused
// table writes one error log line naming the call, the object and the key, and starts nothing.
//
// Keys of every call:
//   "time"            seconds (default 1); or "speed": units or degrees per second
//   "delay"           seconds before it starts (default 0)
//   "easetype"        an ease name (EaseNames(); default "linear")
//   "looptype"        "none" (default), "restart" or "pingpong"
//   "loops"           legs played, -1 for ever (the default with a loop type); a ping-pong there and back is 2
//   "ignoretimescale" true: real time, which goes on while the time scale is 0
//   "oncomplete"      a function called once when it completes, while its object lives
//   "oncompleteowner" the behaviour (or object) whose life also bounds that call
// MoveTo:   "position" (a vector) or any of "x", "y", "z"; "islocal" true: the local position
// ScaleTo:  "scale" (a vector) or any of "x", "y", "z": the local scale
// RotateTo: "rotation" (Euler angles in degrees) or any of "x", "y", "z"; "islocal"; "shortest" true:
//           each angle turns the short way (otherwise -1080 is three turns)
// ValueTo:  "from" and "to" (numbers, or colours as 4-vectors) and "onupdate", a function of a float
//           or of a colour
bool MoveTo(Object& object, const TweenArgs& args);
bool ScaleTo(Object& object, const TweenArgs& args);
bool RotateTo(Object& object, const TweenArgs& args);
bool ValueTo(Handled& owner, const TweenArgs& args);
// Stops every tween of the object and its components, without their callbacks.
void Stop(Object& object);

}  // namespace pm::tween
