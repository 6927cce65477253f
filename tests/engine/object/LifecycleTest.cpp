// The lifecycle of the engine contract: hook order for built, created, activated, disabled and
// destroyed objects, weak handles, finding, and walks that survive changes.
#include <gmock/gmock.h>

#include "tests/engine/object/EngineFixture.h"

namespace pm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hook order is tested by letting Recorder components write to a journal while a stepped clock
// drives the engine frame by frame. Taking the journal also empties it, so an expectation covers
// just the hooks since the previous take, and a take whose result is dropped clears the setup
// hooks out of the way. Outside a BuildObjects batch, the created and enabled hooks run as soon as
// a component is attached to an active object; inside one they wait for the batch to end. Hooks
// that change the engine are passed in as lambdas, and several clear themselves so that they act
// once.
struct Lifecycle : EngineFixture {};

TEST_F(Lifecycle, BuiltObjectsRunCreatedAndEnabledParentFirstThenStartBeforeTheirFirstUpdate) {
    engine.BuildObjects([&] {
        Object& parent = engine.CreateObject("parent");
        Object& child = engine.CreateObject("child", &parent.GetTransform());
        AddRecorder(child, "child");  // attached before the parent's: hooks still go parent first
        AddRecorder(parent, "parent").recordLate = true;
        EXPECT_THAT(journal, IsEmpty()) << "no hook runs while a batch builds";
    });
    EXPECT_THAT(TakeJournal(), ElementsAre("parent:created", "parent:enabled", "child:created", "child:enabled"));
    // The child's recorder was attached first, so its update comes first, although start runs
    // parent first like the created hooks. Just the parent records late updates, which is why a
    // single late entry closes the list.
    Frames(1);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("parent:start", "child:start", "child:update", "parent:update", "parent:late"))
        << "scene start follows the order of the created hooks; update the creation order of the behaviours";
}

TEST_F(Lifecycle, FixedUpdateRunsBeforeUpdateAndLateUpdateAfter) {
    Recorder& r = AddRecorder(engine.CreateObject("o"), "r");
    r.recordFixed = r.recordLate = true;
    // The first frame uses up created, enabled and start, and its entries are dropped, so the next
    // frame shows a steady frame on its own.
    Frames(1);
    TakeJournal();
    Frames(1);  // 1/60 s of game time is two steps at 120 Hz
    EXPECT_THAT(TakeJournal(), ElementsAre("r:fixed", "r:fixed", "r:update", "r:late"));
}

// The frame loops pass by behaviours whose class keeps Behaviour's empty hooks; an override of any
// access, made here or in a base class between, is still called.
struct Note {
    // Shared by the small behaviours below, which have no journal of their own. The test must set
    // it before the first frame, because their hooks use it unchecked.
    static std::vector<std::string>* journal;
};
std::vector<std::string>* Note::journal = nullptr;
struct NoFrameHooks : Behaviour {};
struct PublicUpdate : Behaviour {
    void Update() override { Note::journal->push_back("public:update"); }
};
struct ProtectedFixed : Behaviour {
protected:
    void FixedUpdate() override { Note::journal->push_back("protected:fixed"); }
};
// Overrides nothing itself, so its fixed update is found only if overrides made in a base class
// count.
struct InheritsFixed : ProtectedFixed {};
// Joins an inherited protected override with a private one of its own, so its hook mask must hold
// both bits.
struct PrivateLate final : InheritsFixed {
private:
    void LateUpdate() override { Note::journal->push_back("private:late"); }
};

TEST_F(Lifecycle, EveryOverriddenFrameHookRunsWhateverItsAccessOrWhereItWasMade) {
    Note::journal = &journal;
    Object& o = engine.CreateObject("o");
    o.AddComponent<NoFrameHooks>();
    o.AddComponent<PublicUpdate>();
    o.AddComponent<InheritsFixed>();
    o.AddComponent<PrivateLate>();
    Frames(1);
    TakeJournal();
    Frames(1);
    // Two fixed steps in the frame times the two behaviours that have ProtectedFixed's override,
    // InheritsFixed and PrivateLate, give four fixed entries. NoFrameHooks adds none.
    EXPECT_THAT(TakeJournal(), ElementsAre("protected:fixed", "protected:fixed", "protected:fixed", "protected:fixed",
                                           "public:update", "private:late"));
    // The masks are computed from the class alone at compile time, without an instance.
    static_assert(FrameHooks::Of<NoFrameHooks>() == 0);
    static_assert(FrameHooks::Of<PrivateLate>() == (FrameHooks::kFixedUpdate | FrameHooks::kLateUpdate));
}

TEST_F(Lifecycle, ObjectCreatedDuringAFrameStartsInTheNextFrame) {
    Recorder& spawner = AddRecorder(engine.CreateObject("host"), "spawner");
    spawner.onUpdate = [&](Recorder& self) {
        // Without this a second object would be spawned in the next frame and add its own hooks to
        // the journal.
        self.onUpdate = nullptr;
        AddRecorder(engine.CreateObject("spawned"), "spawned");
    };
    Frames(1);
    // The spawned object is created and enabled inside the spawner's update, but gets neither
    // start nor update in that frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("spawner:created", "spawner:enabled", "spawner:start", "spawner:update",
                                           "spawned:created", "spawned:enabled"));
    Frames(1);
    // The late start runs ahead of the whole update walk, so it even precedes the update of the
    // older spawner.
    EXPECT_THAT(TakeJournal(), ElementsAre("spawned:start", "spawner:update", "spawned:update"));
}

TEST_F(Lifecycle, ObjectActivatedDuringAFrameIsCreatedThenAndStartsInTheNextFrame) {
    Object* sleeper = nullptr;
    engine.BuildObjects([&] {
        sleeper = &engine.CreateObject("sleeper");
        // Deactivated before the batch ends, so the recorder attached next gets no created hook
        // until the waker activates the object.
        sleeper->SetActive(false);
        AddRecorder(*sleeper, "sleeper");
        AddRecorder(engine.CreateObject("waker"), "waker").onUpdate = [&](Recorder& self) {
            self.onUpdate = nullptr;
            sleeper->SetActive(true);
        };
    });
    EXPECT_THAT(TakeJournal(), ElementsAre("waker:created", "waker:enabled"));
    Frames(2);
    // Frame one ends with sleeper:enabled. In frame two the sleeper starts, then updates before
    // the waker because its behaviour was attached first; the time of activation does not change
    // that order.
    EXPECT_THAT(TakeJournal(), ElementsAre("waker:start", "waker:update", "sleeper:created", "sleeper:enabled",
                                           "sleeper:start", "sleeper:update", "waker:update"));
}

TEST_F(Lifecycle, BehaviourDisabledBeforeItsFirstFrameStartsOnlyOnceEnabled) {
    Recorder* r = nullptr;
    engine.BuildObjects([&] {
        r = &AddRecorder(engine.CreateObject("o"), "r");
        // Disabling the behaviour holds back enabled, start and update, but not created, since the
        // object itself is active.
        r->SetEnabled(false);
    });
    Frames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:created"));
    // Enabling runs the enabled hook within this call, while start still waits for the next frame.
    r->SetEnabled(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:enabled"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:start", "r:update"));
    // Both calls run their hooks at once, so the frame that follows adds just an update.
    r->SetEnabled(false);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:disabled", "r:enabled", "r:update")) << "scene start runs once";
}

TEST_F(Lifecycle, ObjectDestroyedFromItsOwnCreatedHookGetsOnlyDisabledAndDestroyed) {
    Ref<Object> handle;
    engine.BuildObjects([&] {
        Object& o = engine.CreateObject("doomed");
        // The hook runs when the batch ends, by which time the handle below has been set.
        AddRecorder(o, "r").onCreated = [&](Recorder& self) { engine.Destroy(self.GetObject()); };
        handle = &o;
    });
    EXPECT_FALSE(handle) << "a handle to a marked object tests false at once";
    EXPECT_EQ(engine.Find("doomed"), nullptr);
    Frames(2);
    // The disabled hook comes although enabled never ran, so OnDisabled cannot count on an earlier
    // OnEnabled here. The object is marked before it could be enabled or started.
    EXPECT_THAT(TakeJournal(), ElementsAre("r:created", "r:disabled", "r:destroyed"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesWithoutCreatingAgain) {
    Object& parent = engine.CreateObject("parent");
    Object& child = engine.CreateObject("child", &parent.GetTransform());
    AddRecorder(child, "child");
    Frames(1);
    TakeJournal();
    parent.SetActive(false);
    // ActiveSelf is the child's own flag and ignores the parent; ActiveInHierarchy takes the
    // parent into account.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // A frame while the parent is inactive must leave no update in the journal. The single
    // child:update expected below belongs to the frame after reactivation.
    Frames(1);
    parent.SetActive(true);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("child:disabled", "child:enabled", "child:update"));
}

TEST_F(Lifecycle, DestructionTakesEffectAtTheEndOfTheFrameAndStaleHandlesNeverReachANewcomer) {
    Object& victim = engine.CreateObject("victim");
    Recorder& r = AddRecorder(victim, "victim");
    Ref<Object> objectRef(&victim);
    Ref<Recorder> behaviourRef(&r);
    Frames(1);
    TakeJournal();
    // Attached after the victim's recorder, so the victim has already updated when this hook
    // destroys it.
    AddRecorder(engine.CreateObject("killer"), "killer").onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        engine.Destroy(*objectRef);
        // The handles test false inside the very hook that marks the object, while the victim's
        // disabled and destroyed hooks wait until the updates are over.
        EXPECT_FALSE(objectRef);
        EXPECT_FALSE(behaviourRef) << "components of a marked object test false too";
    };
    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("killer:created", "killer:enabled", "killer:start", "victim:update",
                                           "killer:update", "victim:disabled", "victim:destroyed", "killer:update"))
        << "the victim still updated before the killer in that frame, and never after";
    Object& newcomer = engine.CreateObject("newcomer");  // likely reuses the freed slot
    EXPECT_FALSE(objectRef);
    // Even if the newcomer takes over the same storage, the old handle must not resolve to it.
    EXPECT_NE(objectRef.Get(), &newcomer);
}

TEST_F(Lifecycle, HooksThatDestroyTheirObjectAtOnceEndTheWalkSafely) {
    // Each case destroys the object from inside one of its hooks, at once; ASan checks the engine
    // never touches the freed object afterwards.
    Object& first = engine.CreateObject("first");
    // With the object inactive, both recorders attach without hooks. Activating it then walks "a"
    // before "b", and the object is gone before "b" has its turn.
    first.SetActive(false);
    AddRecorder(first, "a").onCreated = [&](Recorder& self) { engine.DestroyImmediate(self.GetObject()); };
    AddRecorder(first, "b");
    first.SetActive(true);
    // Find would return null for an inactive object too, so the search that includes inactive ones
    // is needed to show that the object is really gone.
    EXPECT_EQ(engine.FindIncludingInactive("first"), nullptr);

    Object& second = engine.CreateObject("second");
    Object& child = engine.CreateObject("child", &second.GetTransform());
    // Destroys the root of the hierarchy from a child's disabled hook, so the very object whose
    // SetActive(false) is still running disappears, along with the subtree being walked.
    struct Disabler : Behaviour {
        Engine* engine;
        explicit Disabler(Engine* e) : engine(e) {}
        void OnDisabled() override { engine->DestroyImmediate(GetObject().GetTransform().Root().GetObject()); }
    };
    child.AddComponent<Disabler>(&engine);
    // Sits behind the Disabler on the same object, and must still get disabled and destroyed once
    // each although the walk that reached the Disabler is cut short.
    AddRecorder(child, "after");
    second.SetActive(false);
    EXPECT_EQ(engine.FindIncludingInactive("second"), nullptr);

    Object& third = engine.CreateObject("third");
    AddRecorder(third, "third");
    engine.Destroy(third);
    engine.DestroyImmediate(third);  // marked, then destroyed at once before the frame ends
    // The frame end must not process the earlier mark again: "third" gets one disabled and one
    // destroyed entry.
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:created", "a:disabled", "a:destroyed",  // "b" is never created
                                           "after:created", "after:enabled", "after:disabled", "after:destroyed",
                                           "third:created", "third:enabled", "third:disabled", "third:destroyed"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Object& o = engine.CreateObject("o");
    Recorder& r = AddRecorder(o, "r");
    Frames(1);
    TakeJournal();
    engine.Destroy(r);
    // A marked component is already left out of lookups, before the frame ends and its hooks run.
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:disabled", "r:destroyed"));
    EXPECT_EQ(engine.Find("o"), &o);
    EXPECT_EQ(o.ComponentCount(), 1u) << "only the transform is left";
}

TEST_F(Lifecycle, WalksSurviveChangesMadeDuringThem) {
    // A behaviour that destroys a later one and adds one to its own object while updates are walked.
    Object& host = engine.CreateObject("host");
    Recorder& first = AddRecorder(host, "first");
    Recorder& second = AddRecorder(engine.CreateObject("other"), "second");
    Frames(1);
    TakeJournal();
    // Runs in the middle of the update walk. The later "second" is marked before its turn and gets
    // no update in this frame, and "added" joins the object being walked but starts in the next
    // one.
    first.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        engine.Destroy(second.GetObject());
        AddRecorder(host, "added");
    };
    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("first:update", "added:created", "added:enabled", "second:disabled",
                                           "second:destroyed", "added:start", "first:update", "added:update"));
}

TEST_F(Lifecycle, FindSeesOnlyObjectsActiveInTheHierarchyInHierarchyOrder) {
    Object& a = engine.CreateObject("twin");
    a.SetTag("Player");
    Object& b = engine.CreateObject("twin");
    b.SetTag("Player");
    // Both objects match, so the earlier one in the hierarchy is returned; once it is inactive the
    // search moves on to its twin.
    EXPECT_EQ(engine.Find("twin"), &a);
    a.SetActive(false);
    EXPECT_EQ(engine.Find("twin"), &b);
    EXPECT_EQ(engine.FindWithTag("Player"), &b);
    EXPECT_EQ(engine.FindIncludingInactive("twin"), &a);
    b.SetActive(false);
    EXPECT_EQ(engine.Find("twin"), nullptr);
    EXPECT_THAT(engine.FindAllWithTag("Player"), IsEmpty());
}

TEST_F(Lifecycle, ComponentsAreFoundOnTheObjectItsChildrenAndItsParents) {
    Object& root = engine.CreateObject("root");
    Object& mid = engine.CreateObject("mid", &root.GetTransform());
    Object& leaf = engine.CreateObject("leaf", &mid.GetTransform());
    Recorder& onLeaf = AddRecorder(leaf, "leaf");
    Recorder& onRoot = AddRecorder(root, "root");
    EXPECT_EQ(root.GetComponent<Recorder>(), &onRoot);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &onLeaf);
    // The searches up and down begin at the object itself, so the leaf finds its own recorder
    // before the root's. The middle object has none and finds the leaf's below or the root's
    // above.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &onLeaf);
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &onRoot);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    // Deactivating the leaf hides its recorder from the default downward search, and the flag
    // brings it back.
    leaf.SetActive(false);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(/*includeInactive=*/true), &onLeaf);
}

TEST_F(Lifecycle, PauseAndQuitHooksReachLiveBehavioursAndShutdownDestroysEverything) {
    AddRecorder(engine.CreateObject("o"), "r");
    Frames(1);
    TakeJournal();
    engine.SetApplicationPaused(true);
    // Read after pausing, so the five calls that follow can be compared with it. The clock still
    // steps in them, but the engine counts no frame.
    const int64_t frames = engine.GetTime().FrameCount();
    Frames(5);
    EXPECT_EQ(engine.GetTime().FrameCount(), frames) << "no frames run while paused";
    engine.SetApplicationPaused(false);
    // One frame gives one update, so the updates missed during the pause are not made up.
    Frames(1);
    engine.Shutdown();
    // Quit reaches the behaviour while it is still enabled; disabled and destroyed follow as
    // shutdown takes the object down.
    EXPECT_THAT(TakeJournal(), ElementsAre("r:paused", "r:resumed", "r:update", "r:quit", "r:disabled", "r:destroyed"));
}

}  // namespace
}  // namespace pm::testing
