/*
 * Runs coroutines from a flat loop. An awaiter never resumes a frame itself: it either names the
 * next frame in the shared RoutineState or parks the routine with Suspend, and control returns to
 * Drive, which resumes frames until none is named. RunDue and RunEndOfFrame take parked routines
 * off their lists and feed them back to Drive. Ending goes through Free, at once for a parked
 * routine and after the current frame yields for a running one.
 */
#include "engine/object/Routine.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/object/Time.h"
#include "engine/platform/Log.h"

namespace pm {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The part takes over the parent's state and remembers the parent as its continuation. If A awaits
// B, next becomes B here, and FinalAwaiter sets next back to A when B ends.
void Routine::await_suspend(Handle parent) {
    RoutineState* state = parent.promise().state;
    handle_.promise().state = state;
    handle_.promise().continuation = parent;
    state->next = handle_;
}

void Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
    RoutineState* state = self.promise().state;
    // Leaving next empty keeps the awaiting parent from resuming, so an exception or a stop in a
    // part ends the whole routine.
    if (state->stopRequested) return;
    if (self.promise().continuation) {
        state->next = self.promise().continuation;
    } else {
        state->ended = true;  // the drive loop frees the finished frame
    }
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error(fmt::format("A routine of {} stopped with an exception: {}", state->ownerName, what));
    state->stopRequested = true;
}

void RoutineHandle::await_suspend(Routine::Handle waiter) {
    RoutineState& state = *waiter.promise().state;
    WaitRecord record;
    record.kind = WaitKind::Routine;
    record.routine = state_;
    state.scheduler->Suspend(state, waiter, std::move(record));
}

bool WaitAwaiter::await_ready() const noexcept {
    switch (record.kind) {
        case WaitKind::Condition: return record.condition && record.condition();
        case WaitKind::Operation: return !record.operation || record.operation->IsDone();
        // Timed and frame waits suspend even for zero seconds, so the code after Wait(0) runs from
        // RunDue, not straight on.
        default: return false;
    }
}

void WaitAwaiter::await_suspend(Routine::Handle waiter) {
    RoutineState& state = *waiter.promise().state;
    record.due = SecondsToMicros(seconds);  // made absolute by Suspend
    state.scheduler->Suspend(state, waiter, std::move(record));
}

namespace {
WaitAwaiter MakeWait(WaitKind kind, double seconds = 0) {
    WaitAwaiter awaiter;
    awaiter.record.kind = kind;
    awaiter.seconds = seconds;
    return awaiter;
}
}  // namespace

WaitAwaiter Wait(double seconds) { return MakeWait(WaitKind::GameTime, seconds); }
WaitAwaiter WaitRealtime(double seconds) { return MakeWait(WaitKind::RealTime, seconds); }
WaitAwaiter WaitNextFrame() { return MakeWait(WaitKind::NextFrame); }
WaitAwaiter WaitEndOfFrame() { return MakeWait(WaitKind::EndOfFrame); }

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    WaitAwaiter awaiter = MakeWait(WaitKind::Condition);
    awaiter.record.condition = std::move(condition);
    return awaiter;
}

WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
    WaitAwaiter awaiter = MakeWait(WaitKind::Operation);
    awaiter.record.operation = std::move(operation);
    return awaiter;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::StopAll() {
    // Free every frame still waiting; nothing resumes after this.
    auto waiting = std::move(waiting_);
    // Both lists are detached before freeing, because destructors in the frames may call the
    // scheduler and change them.
    auto endOfFrame = std::move(endOfFrame_);
    waiting_.clear();
    endOfFrame_.clear();
    for (auto& state : waiting)
        if (state && !state->ended) Free(*state);
    for (auto& state : endOfFrame)
        if (state && !state->ended) Free(*state);
}

// The routine runs up to its first wait before this returns, so the state handed back may already
// have ended.
std::shared_ptr<RoutineState> RoutineScheduler::Start(Behaviour* owner, std::string ownerName, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->owner = owner;
    state->ownerName = std::move(ownerName);
    state->top = std::move(routine);
    if (!state->top.handle_) {
        state->ended = true;
        return state;
    }
    state->top.handle_.promise().state = state.get();
    state->next = state->top.handle_;
    Drive(*state);
    return state;
}

void RoutineScheduler::Suspend(RoutineState& state, std::coroutine_handle<> at, WaitRecord record) {
    // Turns a delay into a deadline: 1200000 microseconds asked for at game time 5000000 gives a
    // due of 6200000.
    switch (record.kind) {
        case WaitKind::GameTime: record.due += time_.GameMicros(); break;
        case WaitKind::RealTime: record.due += time_.RealMicros(); break;
        default: break;
    }
    record.frame = time_.FrameCount();
    state.suspendedAt = at;
    const bool endOfFrame = record.kind == WaitKind::EndOfFrame;
    state.wait = std::move(record);
    (endOfFrame ? endOfFrame_ : waiting_).push_back(state.shared_from_this());
}

void RoutineScheduler::Drive(RoutineState& state) {
    // Keeps the state alive even if its owner drops its handle while the routine runs.
    auto keep = state.shared_from_this();
    state.running = true;
    while (state.next && !state.stopRequested && !state.ended) {
        // Cleared before resuming, so a frame that parks itself leaves next empty and ends the
        // loop.
        std::coroutine_handle<> frame = std::exchange(state.next, {});
        frame.resume();
    }
    state.running = false;
    if (state.stopRequested || state.ended) Free(state);
}

void RoutineScheduler::Free(RoutineState& state) {
    // Marked ended first, because destroying the frames runs destructors of routine locals, and a
    // Stop from there must return early.
    state.ended = true;
    state.owner = nullptr;
    state.next = {};
    state.suspendedAt = {};
    // Dropping the wait releases what it held: a web request nobody else holds is cancelled.
    WaitRecord released = std::move(state.wait);
    state.wait = {};
    Routine frames = std::move(state.top);  // destroys the chain of frames, innermost last
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.ended) return;
    state.stopRequested = true;
    // A running frame cannot be destroyed under itself; Drive frees it once resume returns.
    if (!state.running) Free(state);
}

bool RoutineScheduler::IsDue(const WaitRecord& record) const {
    switch (record.kind) {
        case WaitKind::GameTime: return time_.GameMicros() >= record.due;
        case WaitKind::RealTime: return time_.RealMicros() >= record.due;
        // Strictly later: a wait begun in frame 10 before the routine step is passed over in frame
        // 10 and due in frame 11.
        case WaitKind::NextFrame: return time_.FrameCount() > record.frame;
        case WaitKind::EndOfFrame: return true;
        case WaitKind::Condition: return !record.condition || record.condition();
        case WaitKind::Operation: return !record.operation || record.operation->IsDone();
        case WaitKind::Routine: return !record.routine || record.routine->ended;
        case WaitKind::None: return true;
    }
    return true;
}

void RoutineScheduler::Resume(RoutineState& state) {
    // The old wait goes first, since the resumed frame may record a new one during Drive.
    state.wait = {};
    state.next = std::exchange(state.suspendedAt, {});
    Drive(state);
}

void RoutineScheduler::RunDue() {
    // Waits that begin during this step are looked at from the next step on.
    const size_t count = waiting_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState>& slot = waiting_[i];
        if (!slot) continue;
        if (slot->ended || slot->suspendedAt == nullptr) {
            slot.reset();
            continue;
        }
        if (!IsDue(slot->wait)) continue;
        // Resume can append to waiting_ and move its storage, so the state is taken out and slot
        // is not touched afterwards.
        std::shared_ptr<RoutineState> state = std::move(slot);
        slot.reset();
        Resume(*state);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    // Taking the list first means a routine that waits for the end of frame again lands in the
    // fresh list and resumes next frame.
    auto due = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& state : due)
        if (!state->ended && state->suspendedAt) Resume(*state);
}

void RoutineScheduler::Compact() {
    std::erase_if(waiting_, [](const std::shared_ptr<RoutineState>& s) { return !s || s->ended; });
}

size_t RoutineScheduler::WaitingCount() const {
    // Emptied or ended slots can linger in waiting_ until Compact, so they are not counted.
    return std::count_if(waiting_.begin(), waiting_.end(),
                         [](const std::shared_ptr<RoutineState>& s) { return s && !s->ended; }) +
           endOfFrame_.size();
}

}  // namespace pm
