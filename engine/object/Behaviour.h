#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace pm {

class Collider;
struct Collision;

// A component with an enabled flag and the engine's hooks. The hooks run in the order the engine
// contract fixes (docs/engine.md, "Lifecycle of a behaviour"): created, enabled, scene start, then
// each frame fixed update, update, late update; disabled and destroyed at the end; pause, resume and
// quit of the app.
class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not marked for destruction.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this behaviour: it runs at once up to its first wait. Refused (with an
    // error log line naming the object) when the object is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Runs `call` after `delaySeconds` of game time (then every `repeatSeconds`, when positive). Delayed
    // calls fire while the object is inactive and end when this behaviour is destroyed or cancelled.
    using DelayedCallId = uint64_t;
    DelayedCallId Invoke(std::function<void()> call, float delaySeconds);
    DelayedCallId InvokeRepeating(std::function<void()> call, float delaySeconds, float repeatSeconds);
    void CancelInvoke(DelayedCallId id);
    void CancelInvokes();
    bool IsInvoking() const;

    // `callback`, doing nothing once this behaviour is destroyed: hand this to whatever calls back
    // later (BindToLife in Handle.h).
    template <class F>
    auto Bound(F callback) {
        return BindToLife(Ref<Behaviour>(this), std::move(callback));
    }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnSceneStart() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // Contacts of a physics step, delivered after it (engine/physics): the other collider, or the
    // collision as this object sees it.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    friend class Engine;
    friend class PhysicsWorld;
    friend struct FrameHooks;
    bool enabled_ = true;
    bool created_ = false;       // the created hook ran
    bool started_ = false;       // the scene-start hook ran
    bool live_ = false;          // between an enabled hook and the matching disabled hook
    int64_t createdFrame_ = -1;  // frame in which the created hook ran: scene start waits for a later one
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace pm
