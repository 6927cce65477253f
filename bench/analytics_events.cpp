// One analytics event: its encoding alone (a sink that only counts bytes), and encoding plus the
// write(2) that appends it to the event log.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "packages/analytics/AnalyticsService.h"
#include "packages/analytics/EventLogFile.h"

namespace {

using namespace pm::analytics;

// Adds up line lengths in a variable the caller owns. The sink itself is moved into the service,
// so the benchmark could not otherwise read or reset the total.
class CountingSink final : public EventSink {
public:
    explicit CountingSink(std::size_t& bytes) : bytes_(bytes) {}
    void Append(std::string_view line) override { bytes_ += line.size(); }

private:
    std::size_t& bytes_;
};

struct Folder {
    std::filesystem::path path;
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
    // path is taken only afterwards.
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pm-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// Never reset, so time keeps rising from one benchmark to the next.
std::int64_t g_now = 0;
// Each clock reading moves time on by 16,667 microseconds, so no two readings are equal. The
// constant session id keeps line lengths from varying between runs.
AnalyticsOptions Options() {
    return {.clockMicros = [] { return g_now += 16'667; }, .newSessionId = [] { return std::string(36, 'a'); }};
}

// These values travel as benchmark arguments and come back through state.range(0) as the `which`
// of Send.
enum Which { kDesign, kProgression, kAd };

void Send(AnalyticsService& a, int which, std::int64_t i) {
    switch (which) {
        case kDesign: a.AddDesignEvent("MainMenu:PlayButtonClicked:1", 1.0); break;
        // The last argument cycles through 1 to 12: i = 0 gives 1, i = 11 gives 12 and i = 12
        // gives 1 again.
        case kProgression: a.AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "Level", {}, i % 12 + 1); break;
        case kAd: a.AddAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "1", "BikeSelection"); break;
    }
}

void BM_EncodeOnly(benchmark::State& state) {
    std::size_t bytes = 0;
    AnalyticsService a(Options(), std::make_unique<CountingSink>(bytes));
    a.Initialize();
    // Drops whatever Initialize wrote, so the average below covers only the events sent in the
    // loop.
    bytes = 0;
    std::int64_t i = 0;
    for (auto _ : state) Send(a, static_cast<int>(state.range(0)), i++);
    state.counters["bytes_per_event"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void BM_WrittenToFile(benchmark::State& state) {
    // Declared first so that it is destroyed last: the service, which owns the log file, goes
    // before the folder is deleted.
    Folder folder;
    std::string error;
    auto file = EventLogFile::Open(folder.path, error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return;
    }
    AnalyticsService a(Options(), std::move(file));
    a.Initialize();
    std::int64_t i = 0;
    for (auto _ : state) Send(a, static_cast<int>(state.range(0)), i++);
    // Total size in units of 10^6 bytes. It includes anything Initialize wrote and grows with the
    // iteration count.
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(folder.path / std::string(kEventLogFileName))) / 1e6;
}

BENCHMARK(BM_EncodeOnly)->ArgName("kind")->Arg(kDesign)->Arg(kProgression)->Arg(kAd);
BENCHMARK(BM_WrittenToFile)->ArgName("kind")->Arg(kDesign)->Arg(kProgression)->Arg(kAd);

}  // namespace

BENCHMARK_MAIN();
