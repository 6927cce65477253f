#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "packages/tween/TweenEngine.h"

namespace pm::tween {

// Tweens by chained calls: a call makes a tween of a transform or a value, and the handle it returns
// configures it:
//
//     tween::MoveLocal(transform, target, 4).SetEase(Ease::OutSine).SetLoops(-1, LoopType::PingPong);
//
// A tween starts counting when it is made and first moves in the next frame; configure it in the
// statement that makes it. The settings read when it starts (delay, speed, axes, shortest path, its
// clock) are refused with a log line once it has. Defaults: linear, once, no delay, game time.
// The handle is weak: it does nothing once its tween has ended, been killed or lost its target.
class Tween {
public:
    Tween() = default;
    Tween(TweenEngine& engine, TweenEngine::Id id) : engine_(&engine), id_(id) {}

    Tween& SetEase(Ease ease);
    // `count` legs (a ping-pong there and back is two), -1 for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The number given with the target is a speed (units or degrees per second), not a time.
    Tween& SetSpeedBased(bool speedBased = true);
    // Drives only these components of a position, scale or rotation.
    Tween& SetAxes(Axes axes);
    // Rotations: each angle turns the short way.
    Tween& SetShortestPath(bool shortest = true);
    // Counts real time, which goes on while the time scale is 0.
    Tween& SetRealTime(bool realTime = true);
    // Called once when the tween completes, while its target lives.
    Tween& OnComplete(std::function<void()> call);
    // The same, but only while `owner` (the behaviour whose operation it calls) lives too.
    Tween& OnComplete(const Handled& owner, std::function<void()> call);

    void Kill();
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    Tween& Set(const char* setting, bool readAtStart, const std::function<void(TweenSettings&)>& change);

    TweenEngine* engine_ = nullptr;
    TweenEngine::Id id_ = 0;
};

// Over `seconds` (or at a speed, with SetSpeedBased), from what the property holds when the tween
// starts to `target`. Rotations are Euler angles in degrees, taken as given (-1080 is three turns)
// unless SetShortestPath.
Tween Move(Transform& transform, glm::vec3 target, float seconds);
Tween MoveLocal(Transform& transform, glm::vec3 target, float seconds);
Tween Scale(Transform& transform, glm::vec3 target, float seconds);
Tween Rotate(Transform& transform, glm::vec3 eulerTarget, float seconds);
Tween RotateLocal(Transform& transform, glm::vec3 eulerTarget, float seconds);
// A value from `from` to `to`, handed to `set` each frame; it lives as long as `owner`.
Tween Float(Handled& owner, float from, float to, float seconds, std::function<void(float)> set);
Tween Color(Handled& owner, glm::vec4 from, glm::vec4 to, float seconds, std::function<void(glm::vec4)> set);

// Kills every tween of the object and its components, without their callbacks.
void KillAll(Object& object);

}  // namespace pm::tween
