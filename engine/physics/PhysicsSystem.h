#pragma once
#include <map>
#include <memory>

#include "engine/object/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace pm {

class Object;
class Settings;

// The engine's physics: one world per loaded scene, made when the scene's first body or collider
// joins and dropped when the scene is gone. It steps every world in each fixed step (after the
// fixed updates), then delivers the step's contacts; around drawing it puts interpolated poses in
// place and takes them back, so game code only ever sees the poses of physics steps. Provided as a
// service (engine.Service<PhysicsSystem>()).
class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The world of the object's scene (made on first use).
    PhysicsWorld& WorldOf(const Object& object);
    // The world of the active scene.
    PhysicsWorld& ActiveWorld();
    PhysicsWorld& WorldOfScene(const Scene& scene);

    // Collider wireframes and contact points drawn over the scene by the render system (the
    // `physics.debug_draw` setting).
    void SetDebugDraw(bool on);
    bool DebugDraw() const { return debugDraw_; }

private:
    void StepWorlds();
    void DropStaleWorlds();

    Engine& engine_;
    std::map<uint64_t, std::unique_ptr<PhysicsWorld>> worlds_;  // by scene id: stepped in scene order
    Engine::SystemId stepSystem_ = 0, beforeRender_ = 0, afterRender_ = 0;
    bool debugDraw_ = false;
    bool debugLinesShown_ = false;
    uint64_t sceneMovesSeen_ = 0;  // the engine's count of scene moves when strays were last handed over
};

// The physics keys of the settings table (`physics.debug_draw`).
void RegisterPhysicsSettings(Settings& settings);

}  // namespace pm
