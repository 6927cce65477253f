// One analytics event sent through the game's Analytics class: the text it builds, the service's
// checks and encoding, and the append to the event log file in a scratch data folder.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/core/Analytics.h"
#include "game/core/GameManager.h"
#include "packages/analytics/AnalyticsService.h"
#include "packages/analytics/EventLogFile.h"

namespace {

using namespace pm;

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pm-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

std::int64_t g_now = 0;

template <class Send>
void RunEvents(benchmark::State& state, Send send) {
    Folder folder;
    std::string error;
    auto file = analytics::EventLogFile::Open(folder.path, error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return;
    }
    analytics::AnalyticsService service({.clockMicros = [] { return g_now += 16'667; }}, std::move(file));
    game::Analytics::Bind(&service);
    game::Analytics::initialize(0);
    game::GameManager::Instance().Mode = 2;
    int i = 0;
    for (auto _ : state) send(++i);
    state.SetItemsProcessed(state.iterations());
    game::Analytics::Bind(nullptr);
}

void BM_GameLogEvent(benchmark::State& state) {
    RunEvents(state, [](int i) { game::Analytics::LogEvent("MainMenu", "PlayButtonClicked", static_cast<float>(i % 5)); });
}
BENCHMARK(BM_GameLogEvent);

// Two lines: the progression event and the mode's design event.
void BM_GameLogLevelStart(benchmark::State& state) {
    RunEvents(state, [](int i) { game::Analytics::LogLevelStart(1 + i % 12); });
}
BENCHMARK(BM_GameLogLevelStart);

void BM_GameRewardGiven(benchmark::State& state) {
    RunEvents(state, [](int) { game::Analytics::rewardGivenToUser("Gameplay", 1); });
}
BENCHMARK(BM_GameRewardGiven);

}  // namespace

BENCHMARK_MAIN();
