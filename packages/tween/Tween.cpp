/*
 * The calling side of the tween engine: free functions fill a TweenSettings, start it on the
 * engine found through the target, and return a Tween that holds just that engine and an id. The
 * chained setters all go through Set, which hands the engine a small function that edits the
 * settings stored for that id. On a Tween without an engine, setters and Kill do nothing and
 * IsActive is false.
 */
#include "packages/tween/Tween.h"

namespace pm::tween {
namespace {

// The engine is reached through the target, so the target must already belong to one.
Tween StartOn(Handled& target, TweenSettings settings) {
    settings.target = &target;
    TweenEngine& engine = TweenEngine::Of(target.GetEngine());
    return Tween(engine, engine.Start(std::move(settings)));
}

// Shared by the five transform tweens, which differ only in name and property. No start value or
// component count is set here, unlike in Float and Color.
Tween TransformTween(const char* call, Property property, Transform& transform, glm::vec3 target, float seconds) {
    TweenSettings settings;
    settings.call = call;
    settings.property = property;
    settings.to = glm::vec4(target, 0);
    settings.time = seconds;
    return StartOn(transform, std::move(settings));
}

}  // namespace

// Configure must run the change before it returns, because the OnComplete setters capture their
// arguments by reference. The readAtStart flag is true for delay, speed, axes, shortest path and
// clock, and false for ease, loops and completion; a new setter has to choose one.
Tween& Tween::Set(const char* setting, bool readAtStart, const std::function<void(TweenSettings&)>& change) {
    if (engine_) engine_->Configure(id_, setting, readAtStart, change);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    return Set("SetEase", false, [ease](TweenSettings& s) { s.ease = ease; });
}

Tween& Tween::SetLoops(int count, LoopType type) {
    return Set("SetLoops", false, [count, type](TweenSettings& s) {
        s.loops = count;
        s.loop = type;
    });
}

Tween& Tween::SetDelay(float seconds) {
    return Set("SetDelay", true, [seconds](TweenSettings& s) { s.delay = seconds; });
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    return Set("SetSpeedBased", true, [speedBased](TweenSettings& s) { s.speedBased = speedBased; });
}

Tween& Tween::SetAxes(Axes axes) {
    return Set("SetAxes", true, [axes](TweenSettings& s) { s.axes = axes; });
}

Tween& Tween::SetShortestPath(bool shortest) {
    return Set("SetShortestPath", true, [shortest](TweenSettings& s) { s.shortestPath = shortest; });
}

Tween& Tween::SetRealTime(bool realTime) {
    return Set("SetRealTime", true,
               [realTime](TweenSettings& s) { s.clock = realTime ? TimeKind::Real : TimeKind::Game; });
}

Tween& Tween::OnComplete(std::function<void()> call) {
    return Set("OnComplete", false, [&call](TweenSettings& s) {
        s.onComplete = call;
        // Without this, an owner given in an earlier OnComplete would stay attached to the new
        // callback.
        s.completeOwner.reset();
    });
}

// Sets callback and owner together, so a later call replaces both. The owner is kept as a handle
// rather than a bare pointer.
Tween& Tween::OnComplete(const Handled& owner, std::function<void()> call) {
    return Set("OnComplete", false, [&call, &owner](TweenSettings& s) {
        s.onComplete = call;
        s.completeOwner = Ref<const Handled>(&owner);
    });
}

// The engine and id stay in place afterwards, so IsActive can still ask about the tween.
void Tween::Kill() {
    if (engine_) engine_->Kill(id_);
}

bool Tween::IsActive() const { return engine_ && engine_->IsActive(id_); }

Tween Move(Transform& transform, glm::vec3 target, float seconds) {
    return TransformTween("Move", Property::Position, transform, target, seconds);
}

Tween MoveLocal(Transform& transform, glm::vec3 target, float seconds) {
    return TransformTween("MoveLocal", Property::LocalPosition, transform, target, seconds);
}

Tween Scale(Transform& transform, glm::vec3 target, float seconds) {
    return TransformTween("Scale", Property::LocalScale, transform, target, seconds);
}

// The angles are passed on as given, in the same field a position would use; the property is what
// marks them as a rotation.
Tween Rotate(Transform& transform, glm::vec3 eulerTarget, float seconds) {
    return TransformTween("Rotate", Property::Rotation, transform, eulerTarget, seconds);
}

Tween RotateLocal(Transform& transform, glm::vec3 eulerTarget, float seconds) {
    return TransformTween("RotateLocal", Property::LocalRotation, transform, eulerTarget, seconds);
}

Tween Float(Handled& owner, float from, float to, float seconds, std::function<void(float)> set) {
    TweenSettings settings;
    settings.call = "Float";
    settings.property = Property::Value;
    // Only x carries the value; the other three parts are filled with 0 and dropped again in the
    // update wrapper.
    settings.components = 1;
    settings.from = glm::vec4(from, 0, 0, 0);
    settings.to = glm::vec4(to, 0, 0, 0);
    settings.time = seconds;
    // An empty function must not be wrapped: the wrapper itself would not be empty, and calling it
    // would throw std::bad_function_call.
    if (set) settings.onUpdate = [set = std::move(set)](glm::vec4 v) { set(v.x); };
    return StartOn(owner, std::move(settings));
}

Tween Color(Handled& owner, glm::vec4 from, glm::vec4 to, float seconds, std::function<void(glm::vec4)> set) {
    TweenSettings settings;
    settings.call = "Color";
    settings.property = Property::Value;
    settings.components = 4;
    settings.from = from;
    settings.to = to;
    settings.time = seconds;
    // Takes the whole vec4, so no wrapper is needed and an empty function stays empty.
    settings.onUpdate = std::move(set);
    return StartOn(owner, std::move(settings));
}

void KillAll(Object& object) { TweenEngine::Of(object.GetEngine()).KillAll(object); }

}  // namespace pm::tween
