/*
 * Holds the living objects and drives them: a slot table resolves handles, and Frame runs hooks,
 * delayed calls, routines, systems and scene loads in a fixed order. Activation hooks are held
 * back while a BuildObjects call is open or the object's scene is not loaded, then run over the
 * tree, parents first. Destroy only marks and queues; FlushDestroyed does the removal later. Hooks
 * may create or destroy objects in the middle of a walk, so code that goes on after one works by
 * index and looks its object up again through a Ref or Watch.
 */
#include "engine/object/Engine.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include <cxxabi.h>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace pm {

void FailDereference(const char* what) {
    std::fprintf(stderr, "fatal: dereferenced %s\n", what);
    std::abort();
}

Handled* LookupHandle(Engine* engine, uint32_t slot, uint32_t generation) { return engine->Lookup(slot, generation); }

void Engine::FailMissingService(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it is released with free. When demangling
    // fails, status is not 0 and the raw type name is printed instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::fprintf(stderr,
                 "fatal: no %s service is provided to the engine; provide it with Engine::Provide before anything "
                 "asks for it, or ask with FindService where it may be missing\n",
                 status == 0 ? readable.get() : type.name());
    std::abort();
}

std::unique_ptr<Scene> Engine::MakeScene(std::string name, int buildIndex) {
    // The counter is static, so ids start at 1 and do not repeat between engines of the same
    // process.
    static uint64_t lastSceneId = 0;
    return std::unique_ptr<Scene>(new Scene(std::move(name), buildIndex, ++lastSceneId));
}

// Starts with an unnamed active scene that already counts as loaded, so objects can be created and
// get their hooks before any scene load. The second scene holds what KeepAcrossLoads moves out of
// the active one.
Engine::Engine(Clock& clock, SceneTable scenes) : clock_(clock), scenes_(std::move(scenes)), routines_(time_) {
    activeScene_ = MakeScene("", -1);
    activeScene_->loaded_ = true;
    survivors_ = MakeScene("DontDestroyOnLoad", -1);
    survivors_->loaded_ = true;
    time_.ResetBaseline(clock_.NowMicros());  // the first frame counts from now
}

Engine::~Engine() {
    // Without a Shutdown (a test that just ends), objects go without hooks. Routine frames go first:
    // their locals may still point at their behaviours.
    routines_.StopAll();
    // Only the slots of objects own memory; components go with the object that holds them.
    for (auto& slot : slots_) slot.owned.reset();
}

// ---------------------------------------------------------------- handle table

void Engine::Register(Handled& h) {
    // Takes the slot freed last, or appends one. The handle copies the slot's current generation,
    // which is what tells it apart from earlier users of the same slot.
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    h.engine_ = this;
    h.slot_ = index;
    h.generation_ = slots_[index].generation;
    slots_[index].target = &h;
}

void Engine::Unregister(Handled& h) {
    Slot& slot = slots_[h.slot_];
    slot.target = nullptr;
    // Makes old handles to this slot fail in Lookup. If slot 5 is freed at generation 2 it moves
    // to 3, so a handle (5, 2) resolves to null even after a new object has taken slot 5.
    ++slot.generation;
    freeSlots_.push_back(h.slot_);
}

Handled* Engine::Lookup(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.target : nullptr;
}

// ---------------------------------------------------------------- objects

bool Engine::HooksHeld(const Object& object) const { return holdDepth_ > 0 || !object.scene_->loaded_; }

Object& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<Object>(new Object());
    Object& object = *owned;
    Register(object);
    // The slot owns the object from here on; DestroyNow moves it out again to free it.
    slots_[object.slot_].owned = std::move(owned);
    object.name_ = std::move(name);
    object.creationOrder_ = nextCreationOrder_++;
    // A parent decides the scene. Without one, the scene under construction in Build comes before
    // the active scene, so content built ahead of a switch does not land in the running scene.
    object.scene_ = parent ? parent->GetObject().scene_ : (buildingScene_ ? buildingScene_ : activeScene_.get());

    auto transform = std::make_unique<Transform>();
    object.transform_ = transform.get();
    transform->object_ = &object;
    // A transform is its own transform, so GetTransform works on it as on other components.
    transform->transform_ = transform.get();
    Register(*transform);
    object.components_.push_back(std::move(transform));

    if (parent) {
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
    } else {
        object.scene_->roots_.push_back(&object);
    }
    // Must follow the linking above, since the flag is derived from the parent, or from the scene
    // for a root.
    RefreshActiveFlags(object);
    if (holdDepth_ > 0) heldObjects_.emplace_back(&object);
    return object;
}

// Registers a new component and, for a behaviour, enters it in the frame loops. Its created and
// enabled hooks run at once only if the object is active and nothing holds hooks back; otherwise
// BuildObjects, SwitchTo or a later activation runs them.
void Engine::OnAttached(Object& object, Component& component, uint8_t frameHooks) {
    Register(component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        behaviours_.push_back({behaviour, frameHooks});
        IndexHooks(behaviours_.size() - 1);
    }
    if (object.marked_) {
        // A component added to an object already marked shares its fate: it gets no created hook
        // and is freed with the object.
        component.marked_ = true;
        return;
    }
    if (holdDepth_ > 0) {
        // The same object may be queued several times. That does no harm, because
        // RunCreatedAndEnabled checks created_ and live_ before it runs a hook.
        heldObjects_.emplace_back(&object);
        return;
    }
    if (HooksHeld(object) || !object.activeInHierarchy_) return;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) RunCreatedAndEnabled(*behaviour);
}

// Runs `build` with hooks held back, so objects can be fully put together before their created
// hooks see them. Calls may nest; only the outermost one runs the held hooks.
void Engine::BuildObjects(const std::function<void()>& build) {
    ++holdDepth_;
    build();
    if (--holdDepth_ > 0) return;
    // Moved out first, because a hook may call BuildObjects itself and fill the list again.
    // Objects whose scene is not loaded yet are passed over here and get their hooks in SwitchTo.
    auto held = std::move(heldObjects_);
    heldObjects_.clear();
    for (auto& ref : held)
        if (Object* object = ref.Get(); object && !HooksHeld(*object)) RunHooksForTree(*object);
}

// Works from the top down, since a child's flag depends on its parent's finished one. A root in a
// scene that is not loaded is inactive whatever its own flag says, which keeps a staged scene's
// whole tree inactive.
void Engine::RefreshActiveFlags(Object& object) {
    const Transform* parent = object.transform_->parent_;
    const bool parentActive = parent ? parent->GetObject().activeInHierarchy_ : object.scene_->loaded_;
    object.activeInHierarchy_ = parentActive && object.activeSelf_;
    for (Transform* child : object.transform_->children_) RefreshActiveFlags(child->GetObject());
}

void Engine::OnActiveChanged(Object& object) { RefreshAndRunActivationHooks(object); }

// Called once parent_ holds the new parent; keeps the root lists and the scene in step with it.
// The root entry is erased first, while scene_ still names the scene whose list holds it.
void Engine::OnReparented(Object& object, Transform* oldParent) {
    if (!oldParent) std::erase(object.scene_->roots_, &object);
    if (!object.transform_->parent_)
        object.scene_->roots_.push_back(&object);
    else if (Scene* scene = object.transform_->parent_->GetObject().scene_; scene != object.scene_)
        MoveToScene(object, scene);  // under a parent of another scene, the object joins that scene
    RefreshAndRunActivationHooks(object);
}

void Engine::RefreshAndRunActivationHooks(Object& object) {
    const bool was = object.activeInHierarchy_;
    RefreshActiveFlags(object);
    // A change of the own flag under an inactive parent leaves the effective flag as it was, so no
    // hooks run.
    if (was == object.activeInHierarchy_ || object.marked_) return;
    if (holdDepth_ > 0) {
        heldObjects_.emplace_back(&object);
        return;
    }
    if (HooksHeld(object)) return;
    if (object.activeInHierarchy_)
        RunHooksForTree(object);
    else
        RunDisableForTree(object);
}

void Engine::MoveToScene(Object& object, Scene* scene) {
    ++sceneMoves_;
    object.scene_ = scene;
    for (Transform* child : object.transform_->children_) MoveToScene(child->GetObject(), scene);
}

// Runs the created hook once in a behaviour's life, then the enabled hook if it is due. A disabled
// behaviour on an active object still gets its created hook; the enabled one waits for SetEnabled.
void Engine::RunCreatedAndEnabled(Behaviour& b) {
    if (b.marked_) return;
    if (!b.created_) {
        // Set before the hook, so that a hook which activates or enables something does not run it
        // a second time.
        b.created_ = true;
        b.createdFrame_ = time_.FrameCount();
        pendingStart_.emplace_back(&b);
        const Watch self = WatchOf(b);
        b.OnCreated();
        if (!StillThere(self)) return;  // destroyed at once by its own hook
    }
    // Checked again because the created hook may have disabled, marked or deactivated the
    // behaviour. live_ is set before the enabled hook so that a hook which disables its own
    // behaviour gets the matching disabled hook.
    if (b.enabled_ && !b.live_ && !b.marked_ && b.GetObject().activeInHierarchy_) {
        b.live_ = true;
        b.OnEnabled();
    }
}

void Engine::RunHooksForTree(Object& root) {
    const Watch self = WatchOf(root);
    // Index walks: a hook may add components or children, or destroy the object, while we walk.
    for (size_t i = 0; StillThere(self) && i < root.components_.size(); ++i) {
        if (!root.activeInHierarchy_ || root.marked_) return;
        if (auto* b = dynamic_cast<Behaviour*>(root.components_[i].get())) RunCreatedAndEnabled(*b);
    }
    if (!StillThere(self) || !root.activeInHierarchy_ || root.marked_) return;
    // Held as Refs because one child's hooks may destroy another. A child added during this loop
    // is not in the list; its behaviours get their hooks through OnAttached.
    std::vector<Ref<Object>> children;
    for (Transform* child : root.transform_->children_) children.emplace_back(&child->GetObject());
    for (auto& child : children)
        if (Object* c = child.Get(); c && StillThere(self) && root.activeInHierarchy_) RunHooksForTree(*c);
}

void Engine::RunDisableForTree(Object& root) {
    const Watch self = WatchOf(root);
    for (size_t i = 0; StillThere(self) && i < root.components_.size(); ++i) {
        // A disabled hook switched the object on again: that activation has run its own hooks, so
        // the rest of this walk no longer applies.
        if (root.activeInHierarchy_) return;
        auto* b = dynamic_cast<Behaviour*>(root.components_[i].get());
        if (!b) continue;
        b->StopAllRoutines();  // deactivation ends routines; disabling alone does not
        if (b->live_) {
            b->live_ = false;
            b->OnDisabled();
        }
    }
    if (!StillThere(self)) return;
    std::vector<Ref<Object>> children;
    for (Transform* child : root.transform_->children_) children.emplace_back(&child->GetObject());
    for (auto& child : children)
        if (Object* c = child.Get()) RunDisableForTree(*c);
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    Object& object = b.GetObject();
    // On an inactive or held object only the flag changes; the hooks follow when the object
    // becomes active.
    if (b.marked_ || HooksHeld(object) || !object.activeInHierarchy_) return;
    if (b.enabled_) {
        RunCreatedAndEnabled(b);
    } else if (b.live_) {
        b.live_ = false;
        b.OnDisabled();
    }
}

void Engine::Mark(Object& object) {
    object.marked_ = true;
    for (auto& c : object.components_) c->marked_ = true;
    for (Transform* child : object.transform_->children_) Mark(child->GetObject());
}

// Marks the whole subtree now, so finds and frame hooks pass it by, but leaves the memory until
// FlushDestroyed. The queue holds components, so the object is entered through its transform.
void Engine::Destroy(Object& object) {
    if (object.marked_) return;
    Mark(object);
    pendingComponentDestroy_.push_back(WatchOf(*object.transform_));
}

void Engine::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Destroy(component.GetObject());
        return;
    }
    if (component.marked_) return;
    component.marked_ = true;
    pendingComponentDestroy_.push_back(WatchOf(component));
}

void Engine::DestroyImmediate(Object& object) {
    // Tests destroying_ and not marked_, so an object already queued by Destroy can still go at
    // once. Its queued watch then finds nothing and is skipped.
    if (object.destroying_) return;
    Mark(object);
    DestroyNow(object);
}

void Engine::DisableForDestruction(Behaviour& b) {
    b.StopAllRoutines();
    // Also when marked before its enabled hook could run (destroyed from its own created hook).
    const bool enabledState = b.live_ || (b.created_ && b.enabled_ && b.GetObject().activeInHierarchy_);
    b.live_ = false;
    if (enabledState) b.OnDisabled();
}

void Engine::DestroyNow(Object& object) {
    // Disabled hooks first, over the whole subtree, then destroyed hooks, then the memory.
    if (object.destroying_) return;
    std::vector<Object*> subtree;
    std::function<void(Object&)> collect = [&](Object& o) {
        // Set over the whole subtree before any hook runs, so a hook that calls DestroyImmediate
        // on part of it returns without effect.
        o.destroying_ = true;
        subtree.push_back(&o);
        for (Transform* child : o.transform_->children_) collect(child->GetObject());
    };
    collect(object);
    for (Object* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) DisableForDestruction(*b);
    for (Object* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()); b && b->created_) {
                // Cleared before the hook so it cannot run twice. A behaviour whose created hook
                // never ran gets no destroyed hook either.
                b->created_ = false;
                b->OnDestroyed();
                b->StopAllRoutines();  // routines started from the destroyed hook end too
            }

    if (Transform* parent = object.transform_->parent_)
        std::erase(parent->children_, object.transform_);
    else
        std::erase(object.scene_->roots_, &object);

    // The subtree was collected parents first, so walking it backwards frees children before their
    // parents. Only the top object was unlinked above, since the links below it vanish with the
    // subtree.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Object* o = *it;
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Forget(b);
            Unregister(*c);
        }
        const uint32_t slot = o->slot_;
        Unregister(*o);
        // Takes ownership out of the freed slot; the object and its components die at the end of
        // this pass.
        std::unique_ptr<Object> owned = std::move(slots_[slot].owned);
    }
}

void Engine::FlushDestroyed() {
    // Destroying may mark more (a destroyed hook that destroys another): loop until none is left.
    while (!pendingComponentDestroy_.empty()) {
        auto batch = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Watch watch : batch) {
            // The cast holds because the queue takes only watches of components.
            auto* c = static_cast<Component*>(Lookup(watch.slot, watch.generation));
            if (!c) continue;  // already gone: destroyed at once since it was marked
            if (auto* t = dynamic_cast<Transform*>(c)) {
                DestroyNow(t->GetObject());
                continue;
            }
            Object& object = c->GetObject();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                DisableForDestruction(*b);
                if (b->created_) {
                    b->created_ = false;
                    b->OnDestroyed();
                }
                Forget(b);
            }
            Unregister(*c);
            // Frees the component, so it comes after the last use of `c`.
            std::erase_if(object.components_, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
        }
    }
    // Removing entries shifts the indexes that the hook lists store, so those are rebuilt from 0.
    // With entries A, null, C, the last one moves from index 2 to 1, and a stored 2 would point
    // past the end.
    if (std::erase_if(behaviours_, [](const Updated& u) { return u.behaviour == nullptr; }) > 0) {
        for (auto& list : hooked_) list.clear();
        IndexHooks(0);
    }
}

// Bit n of frameHooks stands for list n: a value of 6 enters the behaviour in lists 1 and 2,
// update and late update. Indexes are added in rising order, so hooks run in the order of
// attachment.
void Engine::IndexHooks(size_t from) {
    for (size_t i = from; i < behaviours_.size(); ++i)
        for (size_t hook = 0; hook < hooked_.size(); ++hook)
            if (behaviours_[i].frameHooks & (1u << hook)) hooked_[hook].push_back(static_cast<uint32_t>(i));
}

// Clears the entry instead of erasing it, because a frame loop may be walking the list and the
// hook lists refer to it by index. FlushDestroyed closes the gaps.
void Engine::Forget(const Behaviour* b) {
    for (Updated& u : behaviours_)
        if (u.behaviour == b) u.behaviour = nullptr;
}

void Engine::KeepAcrossLoads(Object& object) {
    if (object.transform_->parent_) {
        Log::Error(fmt::format("\"{}\" cannot survive scene loads: only a root object can.", object.name_));
        return;
    }
    if (object.scene_ == survivors_.get()) return;
    // Leaves the old root list before MoveToScene changes scene_. SwitchTo destroys only the
    // active scene's roots, which is why the object survives.
    std::erase(object.scene_->roots_, &object);
    MoveToScene(object, survivors_.get());
    survivors_->roots_.push_back(&object);
}

// ---------------------------------------------------------------- finding

void Engine::ForEachObject(const std::function<void(Object&)>& visit) const {
    // Goes depth first, parents before children, through the active scene and then the survivors;
    // a scene still being built is not visited. `visit` must not change the hierarchy, as the
    // child lists are walked directly.
    std::function<void(Object&)> walk = [&](Object& o) {
        visit(o);
        for (Transform* child : o.transform_->children_) walk(child->GetObject());
    };
    for (Scene* scene : {activeScene_.get(), survivors_.get()})
        for (Object* root : scene->roots_) walk(*root);
}

// Returns the first match in walk order, or null. Marked objects do not count, and after a match
// the walk goes on without calling `matches`.
Object* Engine::FindFirst(const std::function<bool(const Object&)>& matches) const {
    Object* found = nullptr;
    ForEachObject([&](Object& o) {
        if (!found && !o.marked_ && matches(o)) found = &o;
    });
    return found;
}

Object* Engine::Find(std::string_view name) const {
    return FindFirst([&](const Object& o) { return o.activeInHierarchy_ && o.name_ == name; });
}

Object* Engine::FindIncludingInactive(std::string_view name) const {
    return FindFirst([&](const Object& o) { return o.name_ == name; });
}

Object* Engine::FindWithTag(std::string_view tag) const {
    return FindFirst([&](const Object& o) { return o.activeInHierarchy_ && o.tag_ == tag; });
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    ForEachObject([&](Object& o) {
        if (!o.marked_ && o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

size_t Engine::BehaviourCount() const {
    return std::count_if(behaviours_.begin(), behaviours_.end(), [](const Updated& u) { return u.behaviour != nullptr; });
}

// ---------------------------------------------------------------- delayed calls

uint64_t Engine::AddDelayedCall(Behaviour& owner, std::function<void()> call, int64_t delayMicros, int64_t periodMicros) {
    const uint64_t id = nextDelayedCallId_++;
    // A negative delay counts as 0, which makes the call due at the next RunDelayedCalls. A period
    // of 0 makes it run once.
    delayedCalls_.push_back({id, Ref<Behaviour>(&owner), time_.GameMicros() + std::max<int64_t>(0, delayMicros),
                             periodMicros, std::move(call)});
    return id;
}

// Empties the function instead of erasing the entry, because the cancel may come from a call that
// RunDelayedCalls is running. The entry is swept at the end of that walk.
void Engine::CancelDelayedCall(uint64_t id) {
    for (auto& call : delayedCalls_)
        if (call.id == id) call.call = nullptr;
}

void Engine::CancelDelayedCalls(const Behaviour& owner) {
    for (auto& call : delayedCalls_)
        if (call.owner.Get() == &owner) call.call = nullptr;
}

bool Engine::HasDelayedCalls(const Behaviour& owner) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(),
                       [&](const DelayedCall& c) { return c.call && c.owner.Get() == &owner; });
}

void Engine::RunDelayedCalls() {
    const int64_t now = time_.GameMicros();
    const size_t count = delayedCalls_.size();  // calls added while we run start counting now
    for (size_t i = 0; i < count; ++i) {
        // A call may add calls (reallocating the vector): index, don't hold references across calls.
        while (delayedCalls_[i].call && delayedCalls_[i].due <= now) {
            if (!delayedCalls_[i].owner) {
                delayedCalls_[i].call = nullptr;
                break;
            }
            // Copied, because the call may cancel itself or grow the vector while it runs.
            auto call = delayedCalls_[i].call;
            // The next due time is set before the call and counted from the last one, so a late
            // frame causes no drift but catches up. With a period of 100000, due at 100000 and now
            // at 350000, it runs three times and is next due at 400000.
            if (delayedCalls_[i].period > 0)
                delayedCalls_[i].due += delayedCalls_[i].period;
            else
                delayedCalls_[i].call = nullptr;
            call();
        }
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return !c.call || !c.owner; });
}

// ---------------------------------------------------------------- frames

Engine::SystemId Engine::AddSystem(FramePhase phase, std::function<void()> step) {
    const SystemId id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(step)});
    return id;
}

void Engine::RemoveSystem(SystemId id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

// Runs the steps of a phase in the order they were added. Because the walk is over a copy, a
// system removed by a step still runs this time, and an added one waits for the phase's next run.
void Engine::RunSystems(FramePhase phase) {
    auto systems = systems_;  // a step may add or remove systems
    for (auto& system : systems)
        if (system.phase == phase) system.step();
}

// `frameHook` must be a single bit, whose position picks the list: kLateUpdate, 4, gives list 2.
// State is checked just before each call, since an earlier hook in the same walk may have disabled
// or destroyed the behaviour.
template <class Fn>
void Engine::ForEachLiveBehaviour(uint8_t frameHook, Fn&& fn) {
    // New behaviours are appended; they have not started, so this frame skips them anyway.
    const std::vector<uint32_t>& hooked = hooked_[std::countr_zero(frameHook)];
    for (size_t i = 0; i < hooked.size(); ++i) {
        Behaviour* b = behaviours_[hooked[i]].behaviour;
        if (b && b->started_ && b->live_ && !b->marked_) fn(*b);
    }
}

void Engine::RunSceneStarts() {
    const int64_t frame = time_.FrameCount();
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].Get();
        // A behaviour created at frame count 7 starts at 8 or later. One that is not live stays
        // queued until it has been enabled.
        if (!b || b->started_ || !b->live_ || b->createdFrame_ >= frame) continue;
        b->started_ = true;
        b->OnSceneStart();
    }
    std::erase_if(pendingStart_, [](const Ref<Behaviour>& r) {
        Behaviour* b = r.Get();
        return !b || b->started_;
    });
}

void Engine::Frame() {
    if (paused_ || shutDown_) return;
    const int fixedSteps = time_.BeginFrame(clock_.NowMicros());
    RunSystems(FramePhase::BeginFrame);
    // Comes before the fixed steps because the frame loops skip behaviours that have not started.
    RunSceneStarts();
    // Runs as many times as the clock asks for, possibly not at all.
    for (int step = 0; step < fixedSteps; ++step) {
        time_.inFixedStep_ = true;
        ForEachLiveBehaviour(FrameHooks::kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
        RunSystems(FramePhase::PhysicsStep);
        time_.inFixedStep_ = false;
    }
    ForEachLiveBehaviour(FrameHooks::kUpdate, [](Behaviour& b) { b.Update(); });
    RunDelayedCalls();
    routines_.RunDue();
    RunSystems(FramePhase::Animate);
    ForEachLiveBehaviour(FrameHooks::kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
    RunSystems(FramePhase::BeforeRender);
    RunSystems(FramePhase::Render);
    RunSystems(FramePhase::AfterRender);
    routines_.RunEndOfFrame();
    // Removal, load and commit come last, in this order: objects destroyed in this frame go before
    // a scene switch, and the commit systems run after it.
    FlushDestroyed();
    AdvanceAsyncLoad();
    ApplyPendingLoad();
    RunSystems(FramePhase::Commit);
}

void Engine::RaisePauseHooks(bool paused) {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i].behaviour; b && b->live_ && !b->marked_) b->OnApplicationPause(paused);
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) {
        RaisePauseHooks(true);
        // Set after the pause hooks, while on resume it is cleared before them, so both sets of
        // hooks run with the engine unpaused.
        paused_ = true;
    } else {
        paused_ = false;
        time_.ResetBaseline(clock_.NowMicros());  // the pause is not a frame of real time
        RaisePauseHooks(false);
    }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i].behaviour; b && b->live_ && !b->marked_) b->OnApplicationQuit();
    // Set after the quit hooks and before the destruction; from here on Frame and a second
    // Shutdown do nothing.
    shutDown_ = true;
    for (Scene* scene : {activeScene_.get(), survivors_.get()}) {
        std::vector<Watch> roots;
        for (Object* root : scene->roots_) roots.push_back(WatchOf(*root));
        for (Watch root : roots)
            if (Handled* h = Lookup(root.slot, root.generation)) DestroyImmediate(static_cast<Object&>(*h));
    }
    FlushDestroyed();
    RunSystems(FramePhase::Commit);  // writes made while quitting land before the process ends
}

// ---------------------------------------------------------------- scenes

const SceneTable::Entry* Engine::Resolve(const std::string& name) const {
    const SceneTable::Entry* entry = scenes_.Find(name);
    if (!entry) {
        Log::Error(fmt::format("Scene \"{}\" cannot be loaded: it is not in the scene table.", name));
        return nullptr;
    }
    if (!entry->build) {
        Log::Error(fmt::format("Scene \"{}\" cannot be loaded: its content is not built yet.", name));
        return nullptr;
    }
    return entry;
}

const SceneTable::Entry* Engine::Resolve(int buildIndex) const {
    const SceneTable::Entry* entry = scenes_.Find(buildIndex);
    if (!entry) {
        Log::Error(fmt::format("Scene with build index {} cannot be loaded: it is not in the scene table.", buildIndex));
        return nullptr;
    }
    // Goes on by name, so the check for a missing build function applies here too.
    return Resolve(entry->name);
}

// Only stores the request; ApplyPendingLoad carries it out at the end of a frame. There is one
// place for it, so a later request replaces an earlier one.
void Engine::LoadScene(const std::string& name) {
    if (const auto* entry = Resolve(name)) pendingLoad_ = PendingLoad{entry, nullptr, nullptr, 0};
}

void Engine::LoadScene(int buildIndex) {
    if (const auto* entry = Resolve(buildIndex)) pendingLoad_ = PendingLoad{entry, nullptr, nullptr, 0};
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    const auto* entry = Resolve(name);
    if (!entry) return nullptr;
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = entry->name;
    pendingLoad_ = PendingLoad{entry, load, nullptr, 0};
    return load;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(int buildIndex) {
    const auto* entry = Resolve(buildIndex);
    return entry ? LoadSceneAsync(entry->name) : nullptr;
}

// Sends the roots created by the entry's function into the new scene. That scene is not loaded
// yet, so hooks wait for SwitchTo. The previous value is put back so that builds can nest.
std::unique_ptr<Scene> Engine::Build(const SceneTable::Entry& entry) {
    auto scene = MakeScene(entry.name, entry.buildIndex);
    Scene* previous = buildingScene_;
    buildingScene_ = scene.get();
    entry.build(*this);
    buildingScene_ = previous;
    return scene;
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
    // The old scene goes first: its objects get their disabled and destroyed hooks.
    std::vector<Watch> roots;
    for (Object* root : activeScene_->roots_) {
        // All roots are marked before the first is destroyed, so hooks that run meanwhile do not
        // find objects of the leaving scene.
        Mark(*root);
        roots.push_back(WatchOf(*root));
    }
    // A destroyed hook may destroy another root at once: look each up again.
    for (Watch root : roots)
        if (Handled* h = Lookup(root.slot, root.generation)) DestroyNow(static_cast<Object&>(*h));
    // Clears what the hooks queued while the old scene still exists, since DestroyNow edits the
    // root list of an object's scene. The next assignment frees that scene.
    FlushDestroyed();

    activeScene_ = std::move(scene);
    activeScene_->loaded_ = true;
    // Flags are refreshed for the whole scene before any hook, so the first created hook already
    // sees the other roots as active.
    for (Object* root : activeScene_->roots_) RefreshActiveFlags(*root);
    // A copy, since a hook may add a root or move one away with KeepAcrossLoads.
    auto newRoots = activeScene_->roots_;
    for (Object* root : newRoots)
        if (!root->marked_) RunHooksForTree(*root);
}

void Engine::AdvanceAsyncLoad() {
    // Asked for in frame N: at the end of N+1 the scene is built (progress 0.9), at the end of N+2 it
    // completes and replaces the active scene.
    PendingLoad& load = pendingLoad_;
    if (!load.async) return;
    // Counts the frame of the request too: asked for during frame 7, it reaches 1 at the end of 7,
    // 2 in frame 8 and 3 in frame 9, when ApplyPendingLoad lets it through.
    ++load.framesSeen;
    if (load.framesSeen == 1) load.async->SetProgress(0.1f);
    if (load.framesSeen == 2) {
        load.staged = Build(*load.entry);
        load.async->SetProgress(0.9f);
    }
}

void Engine::ApplyPendingLoad() {
    if (!pendingLoad_.entry) return;
    if (pendingLoad_.async && pendingLoad_.framesSeen < 3) return;
    PendingLoad load = std::move(pendingLoad_);
    // Cleared before the switch, so that a load requested by a hook during it stays pending for a
    // later frame.
    pendingLoad_ = {};
    // A load without a staged scene is built here, before SwitchTo takes the old scene down, so
    // both exist for a moment. Completion is reported after the switch, when the new scene is
    // active.
    SwitchTo(load.staged ? std::move(load.staged) : Build(*load.entry));
    if (load.async) load.async->Complete();
}

// Switches during the call instead of at the end of the frame, so pointers into the old active
// scene end with it. A pending load is left alone and still takes effect later.
bool Engine::LoadSceneNow(const std::string& name) {
    const auto* entry = Resolve(name);
    if (!entry) return false;
    SwitchTo(Build(*entry));
    return true;
}

}  // namespace pm
