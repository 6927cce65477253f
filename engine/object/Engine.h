#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"

namespace pm {

// Points in a frame where engine systems (input, physics, the web, rendering, the store) do their
// part. See Engine::Frame for the whole order.
enum class FramePhase {
    BeginFrame,    // first, before the scene-start hooks: input, web requests, ad networks
    PhysicsStep,   // in every fixed step, after the fixed updates: physics with its trigger and collision hooks
    Animate,       // after the frame update, delayed calls and routines, before the late update: animators pose
                   // their figures and run inverse kinematics
    BeforeRender,  // after the late update: bodies show the pose between their last two physics steps
    Render,        // before the end-of-frame waits
    AfterRender,   // the poses of the last physics step come back before anything else reads them
    Commit,        // last, after a pending scene switch: the store's commit
};

// The engine every behaviour runs on: the objects of the loaded scenes, their hooks, routines,
// delayed calls, time, and the scene table. One thread; nothing here is thread-safe.
class Engine {
public:
    explicit Engine(Clock& clock, SceneTable scenes = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- objects ---
    // A new active object in the scene being built, the given parent's scene, or the active scene.
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks for destruction at the end of the frame: handles test false at once.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Destroys at once (disabled and destroyed hooks run now).
    void DestroyImmediate(Object& object);
    // Moves a root object (and its children) to the scene of objects that survive loads.
    void KeepAcrossLoads(Object& object);
    // Runs `build`, creating objects and components with their hooks held back until it returns;
    // then created and enabled run, parent before children, in creation order.
    void BuildObjects(const std::function<void()>& build);

    // Finds only objects active in the hierarchy, in hierarchy order over the loaded scenes.
    Object* Find(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    // Any object, active or not, in hierarchy order (scripted checks of inactive objects).
    Object* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindComponent() const;
    template <class T>
    std::vector<T*> FindComponents() const;
    // Every object of the loaded scenes in hierarchy order, parents before children.
    void ForEachObject(const std::function<void(Object&)>& visit) const;

    // --- scenes ---
    const SceneTable& Scenes() const { return scenes_; }
    SceneTable& MutableScenes() { return scenes_; }
    // Replaces the active scene at the end of this frame. An unknown or not yet built scene is an
    // error log line, and the current scene runs on.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Builds over the following frames, reporting progress, and switches at the end of the frame in
    // which it completes. Returns nullptr (after the error log line) for a scene that cannot load.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
    Scene& ActiveScene() const { return *activeScene_; }
    // Loads a scene right now, outside any frame: the first scene at start-up, and tests.
    bool LoadSceneNow(const std::string& name);

    // --- frames and time ---
    // Runs one frame in the order of the engine contract (docs/engine.md): the BeginFrame systems;
    // the scene-start hooks due; the fixed steps (fixed updates, then physics with its trigger and
    // collision hooks); the frame update; the delayed calls due; the routines that are due; the
    // animation step; the late update; rendering; end-of-frame waits; destruction of what was marked;
    // a pending scene switch (or the switch of an asynchronous load that completed); the store's commit. Does nothing while
    // the app is paused.
    void Frame();
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    Clock& GetClock() { return clock_; }

    using SystemId = uint64_t;
    SystemId AddSystem(FramePhase phase, std::function<void()> step);
    void RemoveSystem(SystemId id);

    // The application paused by the OS (no frames run) and resumed: the pause hooks run either way.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }
    // Runs the pause or resume hooks only (a full-screen ad covers the game while frames go on).
    void RaisePauseHooks(bool paused);
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The application is quitting: the quit hooks, every object destroyed, a last commit.
    void Shutdown();

    // --- services: the subsystems behaviours reach by type (docs/engine.md, "Services") ---
    // Offers `service` as the one T; null withdraws it. The service must outlive every frame and
    // every call that asks for it.
    template <class T>
    void Provide(T* service) {
        if (service)
            services_[std::type_index(typeid(T))] = service;
        else
            services_.erase(std::type_index(typeid(T)));
    }
    // The T provided, never null: asking for one nobody provided is a wiring mistake, and the
    // process stops with a message naming T.
    template <class T>
    T* Service() const {
        T* found = FindService<T>();
        if (!found) FailMissingService(typeid(T));
        return found;
    }
    // The T provided, or null, for callers that go on without it (a camera with no renderer).
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- delayed calls (see Behaviour::Invoke) ---
    uint64_t AddDelayedCall(Behaviour& owner, std::function<void()> call, int64_t delayMicros, int64_t periodMicros);
    void CancelDelayedCall(uint64_t id);
    void CancelDelayedCalls(const Behaviour& owner);
    bool HasDelayedCalls(const Behaviour& owner) const;

    // Handle table (Handle.h).
    Handled* Lookup(uint32_t slot, uint32_t generation) const;

    size_t BehaviourCount() const;
    // Counts moves of objects from one scene to another (kept across loads, re-parented into
    // another scene): what keeps components by scene looks again only when it changed.
    uint64_t SceneMoves() const { return sceneMoves_; }

private:
    friend class Object;
    friend class Transform;
    friend class Behaviour;

    struct Slot {
        Handled* target = nullptr;
        std::unique_ptr<Object> owned;  // objects are owned here; components by their object
        uint32_t generation = 1;
    };
    struct DelayedCall {
        uint64_t id;
        Ref<Behaviour> owner;
        int64_t due;
        int64_t period;
        std::function<void()> call;
    };
    struct PendingLoad {
        const SceneTable::Entry* entry = nullptr;
        std::shared_ptr<SceneLoad> async;  // null for a synchronous load
        std::unique_ptr<Scene> staged;     // an asynchronous load's built scene
        int framesSeen = 0;                // ends of frames since an asynchronous load was asked for
    };

    // A handle that, unlike Ref, still answers for a marked target: "is this memory still there?"
    // after a hook that may have destroyed something at once.
    struct Watch {
        uint32_t slot = 0, generation = 0;
    };
    static Watch WatchOf(const Handled& h) { return {h.slot_, h.generation_}; }
    bool StillThere(Watch w) const { return Lookup(w.slot, w.generation) != nullptr; }

    [[noreturn]] static void FailMissingService(const std::type_info& type);
    static std::unique_ptr<Scene> MakeScene(std::string name, int buildIndex);
    // The first live object, in hierarchy order, that `matches`.
    Object* FindFirst(const std::function<bool(const Object&)>& matches) const;
    void Register(Handled& h);
    void Unregister(Handled& h);
    bool HooksHeld(const Object& object) const;
    void OnAttached(Object& object, Component& component, uint8_t frameHooks);
    void OnReparented(Object& object, Transform* oldParent);
    void OnActiveChanged(Object& object);
    // After a change that may have switched the object's activity in the hierarchy: its hooks.
    void RefreshAndRunActivationHooks(Object& object);
    void MoveToScene(Object& object, Scene* scene);
    void RefreshActiveFlags(Object& object);
    void RunCreatedAndEnabled(Behaviour& behaviour);
    void RunHooksForTree(Object& root);
    void RunDisableForTree(Object& root);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void Mark(Object& object);
    void DisableForDestruction(Behaviour& behaviour);
    void DestroyNow(Object& object);
    void FlushDestroyed();
    void RunSceneStarts();
    void RunDelayedCalls();
    void RunSystems(FramePhase phase);
    template <class Fn>
    void ForEachLiveBehaviour(uint8_t frameHook, Fn&& fn);
    const SceneTable::Entry* Resolve(const std::string& name) const;
    const SceneTable::Entry* Resolve(int buildIndex) const;
    std::unique_ptr<Scene> Build(const SceneTable::Entry& entry);
    void SwitchTo(std::unique_ptr<Scene> scene);
    void ApplyPendingLoad();
    void AdvanceAsyncLoad();

    Clock& clock_;
    SceneTable scenes_;
    Time time_;
    RoutineScheduler routines_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextCreationOrder_ = 1;
    uint64_t sceneMoves_ = 0;
    // Creation order, which is also update order; null where one was destroyed, until the flush.
    struct Updated {
        Behaviour* behaviour;
        uint8_t frameHooks;  // FrameHooks its class overrides
    };
    std::vector<Updated> behaviours_;
    // Per frame hook (FrameHooks' bits in order), the places in behaviours_ of those whose class
    // overrides it, in update order: each frame loop walks only its own.
    std::array<std::vector<uint32_t>, 3> hooked_;
    void Forget(const Behaviour* b);
    void IndexHooks(size_t from);
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Watch> pendingComponentDestroy_;  // a transform stands for its object
    std::vector<DelayedCall> delayedCalls_;
    uint64_t nextDelayedCallId_ = 1;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> survivors_;
    Scene* buildingScene_ = nullptr;
    int holdDepth_ = 0;                     // > 0 while a build batch holds hooks back
    std::vector<Ref<Object>> heldObjects_;  // objects touched while hooks were held
    PendingLoad pendingLoad_;

    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void()> step;
    };
    std::vector<System> systems_;
    SystemId nextSystemId_ = 1;
    std::unordered_map<std::type_index, void*> services_;

    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

template <class T>
T* Engine::FindComponent() const {
    T* found = nullptr;
    ForEachObject([&](Object& o) {
        if (!found && o.ActiveInHierarchy()) found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindComponents() const {
    std::vector<T*> out;
    ForEachObject([&](Object& o) {
        if (o.ActiveInHierarchy())
            for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace pm
