// The cost of a track: generating a level's track from its seed (the layouts tried, the road, the
// terrain, the furniture), the memory its output holds, and painting the mode's textures. A race
// scene builds one track when it loads, so this is part of its load time.
#include <benchmark/benchmark.h>

#include "game/tracks/PlayscreenTracks.h"
#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "game/tracks/TrackStyle.h"

namespace {

using namespace pm::tracks;

// range(0): mode (1 dirt, 2 snow); range(1): level.
void GenerateLevelTrack(benchmark::State& state) {
    const TrackParams& params = LevelTrackParams(static_cast<TrackMode>(state.range(0)), static_cast<int>(state.range(1)));
    Track track;
    for (auto _ : state) {
        track = GenerateTrack(params);
        benchmark::DoNotOptimize(track.centreLine.data());
    }
    state.counters["length_m"] = track.length;
    state.counters["layouts"] = track.attempts;
    state.counters["output_KB"] = static_cast<double>(track.MemoryBytes()) / 1024.0;
    state.counters["road_tris"] = static_cast<double>(track.road.TriangleCount());
    state.counters["terrain_verts"] = static_cast<double>(track.terrain.heights.size());
    state.counters["props"] = static_cast<double>(track.props.size());
}
BENCHMARK(GenerateLevelTrack)->ArgsProduct({{1, 2}, benchmark::CreateDenseRange(1, 12, 1)})->Unit(benchmark::kMillisecond);

// range(0): the 2D-camera race's track, laid through that race's fixed places; its scene builds one.
void BuildPlayscreenTrack(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    Track track;
    for (auto _ : state) {
        track = PlayscreenTrack(number);
        benchmark::DoNotOptimize(track.centreLine.data());
    }
    state.counters["length_m"] = track.length;
    state.counters["output_KB"] = static_cast<double>(track.MemoryBytes()) / 1024.0;
    state.counters["road_tris"] = static_cast<double>(track.road.TriangleCount());
    state.counters["terrain_verts"] = static_cast<double>(track.terrain.heights.size());
    state.counters["props"] = static_cast<double>(track.props.size());
}
BENCHMARK(BuildPlayscreenTrack)->DenseRange(1, kPlayscreenTracks)->Unit(benchmark::kMillisecond);

// range(0): texture kind; 256 pixels square, as the race scenes use them.
void PaintTexture(benchmark::State& state) {
    const auto kind = static_cast<TextureKind>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(GenerateTexture(kind, 256).rgba.data());
    state.counters["KB"] = 256.0 * 256.0 * 4 / 1024.0;
}
BENCHMARK(PaintTexture)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
