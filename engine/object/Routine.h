#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/AsyncOperation.h"

namespace pm {

class Behaviour;
class RoutineScheduler;
class Time;
struct RoutineState;

// A routine: a C++20 coroutine owned by the behaviour that started it. Write it as a member function
// returning Routine, take parameters by value (no references: they dangle at the first wait), and wait
// with the awaitables below, each of which names its clock:
//
//   Routine ModeSelection::ShowAdThenLoad() {
//       co_await Wait(1.2f);          // game time
//       co_await WaitRealtime(2.0f);  // real time
//   }
//
// `co_await OtherRoutine()` runs another routine as a part of this one and continues when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one as its part

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    // An empty routine: awaiting it continues at once.
    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine makes it a part of the awaiting one. The hand-over goes through the
    // scheduler's drive loop, not the call stack, so long chains of routines that finish at once
    // cannot overflow the stack.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// The clocks and conditions a routine can wait for.
enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Condition, Operation, Routine };

struct WaitRecord {
    WaitKind kind = WaitKind::None;
    int64_t due = 0;     // microseconds on the clock of `kind`
    int64_t frame = 0;   // the frame in which the wait began
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<RoutineState> routine;
};

// One started routine: its chain of coroutine frames, its owner and what it waits for.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;  // cleared when the routine ends
    std::string ownerName;
    Routine top;
    std::coroutine_handle<> next;         // the frame the drive loop resumes next
    std::coroutine_handle<> suspendedAt;  // the frame waiting for `wait`
    WaitRecord wait;
    bool running = false;
    bool ended = false;
    bool stopRequested = false;
};

// A started routine, as its starter sees it: whether it still runs; awaitable until it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool Running() const { return state_ && !state_->ended; }
    explicit operator bool() const { return state_ != nullptr; }

    bool await_ready() const noexcept { return !Running(); }
    void await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}

private:
    friend class Behaviour;
    std::shared_ptr<RoutineState> state_;
};

// Awaitables. Each registers the wait with the scheduler of the awaiting routine.
struct WaitAwaiter {
    WaitRecord record;
    double seconds = 0;  // for the timed kinds: converted when the wait begins
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}
};

// Seconds of game time (they stop while the time scale is 0).
WaitAwaiter Wait(double seconds);
// Seconds of real time (they ignore the time scale).
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter WaitNextFrame();
// Resumes after rendering, in the same frame.
WaitAwaiter WaitEndOfFrame();
// Resumes in the first routine step in which `condition` holds (at once if it already holds). Build
// the lambda in a statement of its own: a capturing lambda inside the co_await expression miscompiles
// on g++ 12.
WaitAwaiter WaitUntil(std::function<bool()> condition);
// Resumes once the operation (a scene load, a web request) is done.
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

// Runs the routines of one engine: starts them, resumes those whose wait is due, ends them.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::shared_ptr<RoutineState> Start(Behaviour* owner, std::string ownerName, Routine routine);
    // Ends a routine for good: its frames are freed now, or at its next wait if it is running.
    void Stop(RoutineState& state);
    // The routine step of a frame: resumes every routine whose wait is due.
    void RunDue();
    void RunEndOfFrame();
    // Ends every routine that is waiting (the engine is going away).
    void StopAll();
    size_t WaitingCount() const;

    // Called by awaitables.
    void Suspend(RoutineState& state, std::coroutine_handle<> at, WaitRecord record);

private:
    bool IsDue(const WaitRecord& record) const;
    void Resume(RoutineState& state);
    void Drive(RoutineState& state);
    void Free(RoutineState& state);
    void Compact();

    const Time& time_;
    std::vector<std::shared_ptr<RoutineState>> waiting_;
    std::vector<std::shared_ptr<RoutineState>> endOfFrame_;
};

}  // namespace pm
