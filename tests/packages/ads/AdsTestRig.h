#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "packages/ads/AdPresenter.h"
#include "packages/ads/AdsRuntime.h"

namespace pm::ads::testing {

// A runtime on a hand-driven clock with the headless presenter; `events` collects what the
// package raised, in order, so tests compare whole sequences.
struct AdsTestRig {
    explicit AdsTestRig(AdSimulation settings = {}) {
        runtime = AdsRuntime::Create(
            std::move(settings), [this] { return nowUs; }, presenter,
            [this](bool paused) { events.push_back(paused ? "app paused" : "app resumed"); });
    }

    // Moves real time on in frames of 1/60 s, ticking each frame, as the engine would.
    void Advance(double seconds) {
        const std::int64_t end = nowUs + static_cast<std::int64_t>(std::llround(seconds * 1e6));
        while (nowUs < end) {
            nowUs = std::min(end, nowUs + 16'667);
            runtime->Tick();
        }
    }
    void Tick() { runtime->Tick(); }

    std::int64_t nowUs = 0;
    HeadlessAdPresenter presenter;
    std::vector<std::string> events;
    std::shared_ptr<AdsRuntime> runtime;
};

}  // namespace pm::ads::testing
