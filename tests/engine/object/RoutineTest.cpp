// Routines and delayed calls: the two clocks, every kind of wait, ending by deactivation, and deep
// chains of routines that finish at once.
#include <gmock/gmock.h>

#include "engine/platform/Log.h"
#include "tests/engine/object/EngineFixture.h"

namespace pm::testing {
namespace {

using ::testing::ElementsAre;

// Counts frames of routines that were freed, to show that an ended routine's frame is gone.
struct FrameGuard {
    // The counter lives outside the routine's frame, so it can still be read once that frame is
    // gone.
    int* freed;
    explicit FrameGuard(int* counter) : freed(counter) {}
    // Runs when the routine finishes and also when a suspended one is destroyed, because the guard
    // is a local kept in the coroutine frame.
    ~FrameGuard() { ++*freed; }
};

// Holds the routines that the tests start. They write to the journal after a wait, so an entry
// shows when the routine was resumed.
class Runner : public Behaviour {
public:
    // Must be set before the first frame, since the routines and LateUpdate use it unchecked; the
    // Routines constructor does so.
    std::vector<std::string>* journal = nullptr;
    int freedFrames = 0;

    Routine GameWait(double seconds) {
        co_await Wait(seconds);
        journal->push_back("game");
    }
    Routine RealWait(double seconds) {
        co_await WaitRealtime(seconds);
        journal->push_back("real");
    }
    // The guard is made before the wait, so ending the routine while it is suspended still raises
    // freedFrames, and "resumed" is never written.
    Routine Guarded() {
        FrameGuard guard(&freedFrames);
        journal->push_back("began");
        co_await Wait(1.0);
        journal->push_back("resumed");
    }
    // No level waits for a frame: depth 0 finishes at once, then depth 1, and so on up to the
    // first.
    Routine Chain(int depth) {
        if (depth > 0) co_await Chain(depth - 1);
    }
    Routine Sequence() {
        journal->push_back("start");
        co_await WaitNextFrame();
        journal->push_back("next-frame");
        co_await WaitEndOfFrame();
        journal->push_back("end-of-frame");
        // A named local stays in the coroutine frame while the routine is suspended. It reads the
        // flag through this, so a change made between frames is seen.
        auto ready = [this] { return flag; };
        co_await WaitUntil(ready);
        journal->push_back("condition");
        co_await WaitFor(operation);
        journal->push_back("operation");
    }
    Routine Throws() {
        // Waiting first makes the exception leave the routine from within a frame instead of from
        // StartRoutine.
        co_await WaitNextFrame();
        throw std::runtime_error("wheel fell off");
    }
    Routine AwaitOther(RoutineHandle other) {
        co_await other;
        journal->push_back("other ended");
    }

    bool flag = false;
    std::shared_ptr<AsyncOperation> operation;

protected:
    // Marks the late update in the journal, so a test can tell what was resumed before it and what
    // after. Tests that do not need the mark erase it.
    void LateUpdate() override { journal->push_back("late"); }
};

// Lets the test choose the moment at which the operation completes.
struct ManualOperation : AsyncOperation {
    void Finish() { Complete(); }
};

// Stands for a web request: it stops its work when the last one holding it lets go.
struct CancellableOperation : AsyncOperation {
    bool* cancelled;
    explicit CancellableOperation(bool* flag) : cancelled(flag) {}
    ~CancellableOperation() override {
        // An operation that completed before its release does not count as cancelled.
        if (!IsDone()) *cancelled = true;
    }
};

struct Routines : EngineFixture {
    // Members are initialised in this order: the host needs the engine from the base, and the
    // runner needs the host.
    Object& host = engine.CreateObject("host");
    Runner& runner = host.AddComponent<Runner>();
    Routines() { runner.journal = &journal; }
};

TEST_F(Routines, AtTimeScaleZeroRealTimeWaitsEndAndGameTimeWaitsDoNot) {
    engine.GetTime().SetTimeScale(0);
    runner.StartRoutine(runner.GameWait(0.5));
    runner.StartRoutine(runner.RealWait(0.5));
    // Runs 120 frames, four times the length of either wait, so the game wait is held by the
    // stopped clock and not by too short a run.
    RunRealSeconds(2);
    std::erase(journal, "late");
    EXPECT_THAT(journal, ElementsAre("real"));
    EXPECT_EQ(engine.GetTime().GameMicros(), 0);
}

TEST_F(Routines, AtTimeScaleOneTenthTheRealTimeWaitEndsFirst) {
    engine.GetTime().SetTimeScale(0.1f);
    Frames(1);  // the scale applies from the next frame
    runner.StartRoutine(runner.GameWait(1.0));
    runner.StartRoutine(runner.RealWait(1.0));
    // This is 57 frames, just short of the real wait. The 6 frames further down bring it to 1.05 s
    // of real time, but only about 0.105 s of game time.
    RunRealSeconds(0.95);
    std::erase(journal, "late");
    EXPECT_THAT(journal, ::testing::IsEmpty());
    RunRealSeconds(0.1);
    std::erase(journal, "late");
    EXPECT_THAT(journal, ElementsAre("real"));
    EXPECT_NEAR(engine.GetTime().GameTime(), 0.1 * engine.GetTime().RealTime(), 1e-5);
}

TEST_F(Routines, AGameWaitIsDueInTheFirstFrameAtOrPastItsEnd) {
    Frames(1);
    runner.StartRoutine(runner.GameWait(1.0));
    // 59 frames make about 0.983 s, so the wait is still open; the sixtieth reaches 1.0 s and ends
    // it in that same frame.
    Frames(59);
    std::erase(journal, "late");
    EXPECT_THAT(journal, ::testing::IsEmpty());
    Frames(1);
    std::erase(journal, "late");
    EXPECT_THAT(journal, ElementsAre("game"));
}

TEST_F(Routines, EveryWaitResumesAtItsPointInTheFrame) {
    auto operation = std::make_shared<ManualOperation>();
    runner.operation = operation;
    runner.StartRoutine(runner.Sequence());
    EXPECT_THAT(TakeJournal(), ElementsAre("start")) << "a routine runs at once up to its first wait";
    // One frame serves two waits: the routine resumes before the late update, then once more after
    // it.
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("next-frame", "late", "end-of-frame"))
        << "the next frame's routine step, then after the late update";
    // The flag is still false, so the routine stays suspended and just the late marks appear.
    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("late", "late"));
    runner.flag = true;
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("condition", "late"));
    operation->Finish();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("operation", "late"));
}

TEST_F(Routines, DeactivatingAParentEndsTheRoutineForGoodAndFreesItsFrame) {
    Object& parent = engine.CreateObject("parent");
    // Puts the runner below the parent, so the routine must end through the hierarchy and not by a
    // call on its own object.
    host.GetTransform().SetParent(&parent.GetTransform());
    RoutineHandle handle = runner.StartRoutine(runner.Guarded());
    parent.SetActive(false);
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(runner.freedFrames, 1) << "the frame is freed, not left suspended";
    parent.SetActive(true);
    // Runs well past the 1 s wait, to show that reactivating the parent does not bring the routine
    // back.
    RunRealSeconds(2);
    EXPECT_THAT(std::count(journal.begin(), journal.end(), "resumed"), 0);
}

TEST_F(Routines, AnOperationOnlyAnEndedRoutineAwaitedIsReleasedAndSoCancelled) {
    bool cancelled = false;
    struct Fetcher : Behaviour {
        Routine Fetch(bool* flag) {
            // The test keeps no pointer to the request, so the suspended routine is what keeps it
            // alive. Freeing the routine's frame releases it, and its destructor sets the flag.
            auto request = std::make_shared<CancellableOperation>(flag);
            co_await WaitFor(request);
        }
    };
    Fetcher& fetcher = host.AddComponent<Fetcher>();
    fetcher.StartRoutine(fetcher.Fetch(&cancelled));
    Frames(3);
    EXPECT_FALSE(cancelled);
    host.SetActive(false);
    EXPECT_TRUE(cancelled);
}

TEST_F(Routines, DisablingTheBehaviourDoesNotStopItsRoutines) {
    runner.StartRoutine(runner.GameWait(0.1));
    runner.SetEnabled(false);
    RunRealSeconds(0.2);
    // No late marks need erasing here, because the disabled runner gets no late update.
    EXPECT_THAT(journal, ElementsAre("game"));
}

TEST_F(Routines, ARoutineCannotStartOnAnInactiveObject) {
    LogCapture log;
    host.SetActive(false);
    RoutineHandle handle = runner.StartRoutine(runner.GameWait(0.1));
    EXPECT_FALSE(handle.Running());
    EXPECT_THAT(log.Errors(), ElementsAre("Routine cannot start on \"host\": the object is not active in the hierarchy."));
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEndsOrIsStopped) {
    RoutineHandle finishes = runner.StartRoutine(runner.GameWait(0.1));
    runner.StartRoutine(runner.AwaitOther(finishes));
    RoutineHandle stopped = runner.StartRoutine(runner.GameWait(10));
    runner.StartRoutine(runner.AwaitOther(stopped));
    RunRealSeconds(0.2);
    // The stopped routine is far from the end of its 10 s and writes no "game", yet its awaiter
    // still goes on. That gives one "game" and two "other ended".
    runner.StopRoutine(stopped);
    Frames(1);
    std::erase(journal, "late");
    EXPECT_THAT(journal, ElementsAre("game", "other ended", "other ended"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineWithAnErrorLine) {
    LogCapture log;
    RoutineHandle handle = runner.StartRoutine(runner.Throws());
    // The first frame throws; the second shows that the engine keeps running afterwards.
    Frames(2);
    EXPECT_FALSE(handle.Running());
    EXPECT_THAT(log.Errors(), ElementsAre("A routine of host stopped with an exception: wheel fell off"));
}

TEST_F(Routines, HundredThousandNestedRoutinesThatFinishAtOnceDoNotOverflowTheStack) {
    // Nested calls for every level would use stack in proportion to the depth. The chain must also
    // be finished when StartRoutine returns, as no frame is run.
    RoutineHandle handle = runner.StartRoutine(runner.Chain(100'000));
    EXPECT_FALSE(handle.Running());
}

struct DelayedCalls : Routines {};

TEST_F(DelayedCalls, FireOnGameTimeWhileTheObjectIsInactiveAndRepeat) {
    int once = 0, repeated = 0;
    runner.Invoke([&] { ++once; }, 0.5f);
    runner.InvokeRepeating([&] { ++repeated; }, 0.25f, 0.25f);
    // Unlike routines, delayed calls go on when the object is deactivated.
    host.SetActive(false);
    RunRealSeconds(1.0);
    EXPECT_EQ(once, 1);
    // The calls fall at 0.25, 0.5, 0.75 and 1.0 s, the last one right at the end of the run.
    EXPECT_EQ(repeated, 4);
}

TEST_F(DelayedCalls, StopWhenCancelledOrWhenTheBehaviourIsDestroyed) {
    int cancelled = 0, destroyed = 0;
    auto id = runner.Invoke([&] { ++cancelled; }, 0.1f);
    runner.InvokeRepeating([&] { ++destroyed; }, 0.1f, 0.1f);
    EXPECT_TRUE(runner.IsInvoking());
    runner.CancelInvoke(id);
    // Nine frames make 0.15 s, enough for the repeat at 0.1 s but not for the one at 0.2 s.
    // Destroying the host then stops the rest, so the count stays at 1.
    RunRealSeconds(0.15);
    engine.Destroy(host);
    RunRealSeconds(1.0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DelayedCalls, StandStillAtTimeScaleZero) {
    int calls = 0;
    engine.GetTime().SetTimeScale(0);
    runner.Invoke([&] { ++calls; }, 0.1f);
    RunRealSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace pm::testing
