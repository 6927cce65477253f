// The per-frame cost of the simulated ad networks: a Tick with every format held and one
// full-screen ad on screen, and the cost of a load answered through the event queue.
#include <benchmark/benchmark.h>

#include "packages/ads/PrimaryAds.h"
#include "packages/ads/SecondaryAds.h"

namespace {

using namespace pm::ads;

// Every callback is empty, so whatever the second network reports during a Tick adds no listener
// work to the measured time.
struct QuietListener final : SecondaryAdsListener {
    void OnInitializationComplete() override {}
    void OnInitializationFailed(SecondaryInitError, const std::string&) override {}
    void OnAdLoaded(const std::string&) override {}
    void OnAdFailedToLoad(const std::string&, SecondaryLoadError, const std::string&) override {}
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowFailure(const std::string&, SecondaryShowError, const std::string&) override {}
    void OnShowComplete(const std::string&, ShowCompletionState) override {}
};

void BM_TickWithEveryFormatLoadedAndOneShown(benchmark::State& state) {
    // Simulated microseconds. The clock lambda reads this by reference, so time moves only where
    // the benchmark adds to it. It is declared ahead of the runtime and so outlives it.
    std::int64_t now = 0;
    HeadlessAdPresenter presenter;
    int pauses = 0;
    // The last callback ignores its bool, so the count goes up on each call, whichever value is
    // passed.
    auto runtime = AdsRuntime::Create({}, [&] { return now; }, presenter, [&](bool) { ++pauses; });
    PrimaryAds primary(runtime);
    SecondaryAds secondary(runtime);
    QuietListener listener;
    primary.Initialize(nullptr);
    secondary.Initialize("1234567", true, &listener);
    auto banner = primary.CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    auto custom = primary.CreateBanner("unit", AdSize::AdaptiveFullWidth(), AdPosition::Top);
    banner->LoadAd({});
    custom->LoadAd({});
    // The load callbacks below copy their ads into these handles, which keeps the ads held for the
    // whole run.
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewarded;
    std::shared_ptr<AppOpenAd> appOpen;
    primary.LoadInterstitial("unit", {}, [&](auto ad, auto) { interstitial = ad; });
    primary.LoadRewarded("unit", {}, [&](auto ad, auto) { rewarded = ad; });
    primary.LoadAppOpen("unit", {}, [&](auto ad, auto) { appOpen = ad; });
    // One simulated second passes before the Tick, giving the loads asked for above time to be
    // answered. The second network's loads then get a second and a Tick of their own.
    now += 1'000'000;
    runtime->Tick();
    secondary.Load("Interstitial_Android");
    secondary.Load("Rewarded_Android");
    now += 1'000'000;
    runtime->Tick();
    // An ad handle still null here means its load was not answered with an ad. Timing would then
    // cover less than the benchmark's name says, so the run ends with an error before the loop.
    if (!interstitial || !rewarded || !appOpen || !secondary.IsReady("Rewarded_Android") || !banner->IsOnScreen()) {
        state.SkipWithError("the set-up did not load every format");
        return;
    }
    int rewards = 0;
    rewarded->Show([&](const Reward&) { ++rewards; });
    for (auto _ : state) {
        // A sixtieth of a second in microseconds: 60 iterations advance the simulation by
        // 1,000,020.
        now += 16'667;
        runtime->Tick();
    }
    state.counters["pauses"] = pauses;
    state.counters["rewards"] = rewards;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickWithEveryFormatLoadedAndOneShown);

void BM_LoadAnsweredNextTick(benchmark::State& state) {
    std::int64_t now = 0;
    HeadlessAdPresenter presenter;
    AdSimulation sim;
    // Has to be set before the simulation is handed to Create. With no latency, a load is already
    // due at the Tick that follows it.
    sim.Primary(AdFormat::Interstitial).latencyS = 0.0;
    auto runtime = AdsRuntime::Create(sim, [&] { return now; }, presenter, nullptr);
    PrimaryAds primary(runtime);
    std::int64_t filled = 0;
    for (auto _ : state) {
        // Adds 1 for an ad and 0 for a null one, so the counter equals the iteration count when
        // every load was filled.
        primary.LoadInterstitial("unit", {}, [&](auto ad, auto) { filled += ad != nullptr; });
        now += 16'667;
        runtime->Tick();
    }
    state.counters["filled"] = static_cast<double>(filled);
}
BENCHMARK(BM_LoadAnsweredNextTick);

}  // namespace

BENCHMARK_MAIN();
