#pragma once
#include <algorithm>

namespace pm {

// Something that completes over later frames: a scene load, a web request. Routines await it with
// `co_await WaitFor(operation)` (a std::shared_ptr to it) and resume in the first routine step after
// it is done. The operation lives as long as someone holds it; an owner that must stop work when
// nobody wants the result any more (a web request) does so in its destructor.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return done_; }
    // 0..1; 1 once done.
    float Progress() const { return done_ ? 1.0f : progress_; }

protected:
    void SetProgress(float progress) { progress_ = std::clamp(progress, 0.0f, 1.0f); }
    void Complete() { done_ = true; }

private:
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace pm
