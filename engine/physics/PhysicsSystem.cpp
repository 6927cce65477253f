/*
 * Keeps one physics world per scene id and runs them from three engine phases. The physics step
 * hands over strays, drops old empty worlds, steps the rest, and delivers contacts only once every
 * world has stepped. Before rendering the worlds show interpolated poses, and after it the step
 * poses return. The phase callbacks capture this, so the destructor removes them.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/object/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"

namespace pm {

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    engine_.Provide<PhysicsSystem>(this);
    stepSystem_ = engine_.AddSystem(FramePhase::PhysicsStep, [this] { StepWorlds(); });
    beforeRender_ = engine_.AddSystem(FramePhase::BeforeRender, [this] {
        const float fraction = engine_.GetTime().FixedStepFraction();
        for (auto& [id, world] : worlds_) world->ShowInterpolatedPoses(fraction);
        // debugLinesShown_ lets this run once more after drawing is switched off, to clear the
        // last lines.
        if (auto* render = engine_.FindService<RenderSystem>(); render && (debugDraw_ || debugLinesShown_)) {
            render->DebugLines().Clear();
            if (debugDraw_)
                for (auto& [id, world] : worlds_)
                    for (const auto& line : world->DebugLines()) render->DebugLines().Add(line.from, line.to, glm::vec4(line.color, 1));
            debugLinesShown_ = debugDraw_;
        }
    });
    afterRender_ = engine_.AddSystem(FramePhase::AfterRender, [this] {
        for (auto& [id, world] : worlds_) world->RestoreStepPoses();
    });
}

PhysicsSystem::~PhysicsSystem() {
    engine_.RemoveSystem(stepSystem_);
    engine_.RemoveSystem(beforeRender_);
    engine_.RemoveSystem(afterRender_);
    if (engine_.FindService<PhysicsSystem>() == this) engine_.Provide<PhysicsSystem>(nullptr);
}

PhysicsWorld& PhysicsSystem::WorldOfScene(const Scene& scene) {
    auto& world = worlds_[scene.Id()];
    // A new id gets a null entry from the lookup above; it is filled at once because the loops
    // over worlds_ dereference without a check.
    if (!world) world = std::make_unique<PhysicsWorld>(scene.Id());
    return *world;
}

PhysicsWorld& PhysicsSystem::WorldOf(const Object& object) { return WorldOfScene(object.GetScene()); }
PhysicsWorld& PhysicsSystem::ActiveWorld() { return WorldOfScene(engine_.ActiveScene()); }

void PhysicsSystem::SetDebugDraw(bool on) { debugDraw_ = on; }

void PhysicsSystem::DropStaleWorlds() {
    // Scene ids grow: an empty world of a scene older than the active one belongs to a scene that is
    // gone (or to the survivors', which gets a fresh one when something joins it again).
    const uint64_t active = engine_.ActiveScene().Id();
    // With scene 7 active, an empty world 5 goes, while a world 5 that still holds something
    // stays, as do 7 and 9 even when empty.
    std::erase_if(worlds_, [active](const auto& entry) { return entry.first < active && entry.second->Empty(); });
}

void PhysicsSystem::StepWorlds() {
    if (engine_.SceneMoves() != sceneMovesSeen_) {
        sceneMovesSeen_ = engine_.SceneMoves();
        // A copied list: a world added during a hand-over is not visited in this pass.
        std::vector<PhysicsWorld*> worlds;
        for (auto& [id, world] : worlds_) worlds.push_back(world.get());
        for (PhysicsWorld* world : worlds) world->HandOverStrays();
    }
    // After the hand-over, so that an old world it emptied goes before stepping.
    DropStaleWorlds();
    const float dt = engine_.GetTime().FixedDeltaTime();
    for (auto& [id, world] : worlds_) world->Step(dt);
    // Hooks may add or drop worlds: deliver world by world from a list of ids.
    std::vector<uint64_t> ids;
    for (auto& [id, world] : worlds_) ids.push_back(id);
    for (uint64_t id : ids)
        if (auto it = worlds_.find(id); it != worlds_.end()) it->second->DispatchContacts();
}

void RegisterPhysicsSettings(Settings& settings) {
    settings.Register(SettingKey::Bool("physics.debug_draw", false,
                                       "Draw the physics over the scene: collider wireframes (magenta: triggers), "
                                       "joints and contact points."));
}

}  // namespace pm
