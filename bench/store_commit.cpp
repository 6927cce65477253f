// One frame's store commit under full sync: what the frame loop pays at its end when the game wrote
// something (1 write: a coin change; 50: a scene seeding its keys).
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/store/Store.h"

namespace {

void BM_StoreCommitFrame(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "pm-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const int writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < writes; ++i) keys.push_back(fmt::format("key{}", i));
    {
        pm::Store store(folder);
        int value = 0;
        for (auto _ : state) {
            ++value;
            for (const auto& key : keys) store.SetInt(key, value);
            if (!store.CommitFrame()) state.SkipWithError("commit failed");
        }
        state.counters["writes/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * writes,
                                                        benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreCommitFrame)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
