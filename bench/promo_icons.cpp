/*
 * Measures a ServerIconAD component fetching a JSON list and its pictures from a loopback server
 * in the same process. PromoServer answers each icon URL with the same PNG; Game wires a clock, an
 * engine and WebRequests together, and its frames run until AllReady() holds. One benchmark times
 * each frame, the other samples the process's heap between frames. Both build a new Game per
 * iteration, so each iteration downloads from the start.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "engine/net/WebRequests.h"
#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "game/promo/ServerIconAD.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/TestPictures.h"

namespace {

using Clock = std::chrono::steady_clock;

// A loopback server with a list of `count` records whose pictures are `side` pixels square.
struct PromoServer {
    pm::testing::LoopbackServer server;
    std::string png;
    std::string list;

    PromoServer(int count, int side) {
        const auto bytes = pm::testing::EncodePng(side, side, pm::testing::PatternRgba(side, side));
        png.assign(bytes.begin(), bytes.end());
        server.Routes().Get(R"(/icon/\d+\.png)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        server.Routes().Get("/list", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(list, "application/json");
        });
        server.Start();
        // The handler reads the list when a request comes, so it can be filled after Start(), but
        // it must be complete before a Game is given the URL.
        list = "[";
        for (int i = 1; i <= count; ++i) {
            // Doubled braces are fmt's escape for literal ones. For i = 2 this adds a comma, id 2
            // and a link to /icon/2.png.
            list += (i > 1 ? "," : "") + fmt::format(R"({{"id":{},"bundle_id":"com.studio.app{}","image_url":"","active":true,"image_link":"{}","hit_link":"{}"}})",
                                                     i, i, server.Url(fmt::format("/icon/{}.png", i)), server.Url("/hit"));
        }
        list += "]";
    }
};

struct Game {
    pm::StepClock clock;
    pm::Engine engine{clock};
    pm::WebRequests web{[] { return pm::Reachability::LocalArea; }};
    pm::game::ServerIconAD* fetcher = nullptr;

    explicit Game(const std::string& url) {
        engine.Provide<pm::WebRequests>(&web);
        // Polling as part of the engine's frame puts its cost inside Frame(), and so inside the
        // frame times.
        engine.AddSystem(pm::FramePhase::BeginFrame, [this] { web.Poll(); });
        engine.BuildObjects([&] {
            fetcher = &engine.CreateObject("ServerIconAD").AddComponent<pm::game::ServerIconAD>();
            fetcher->fetchURL = url;
        });
    }
    // The destructor's body runs before the members are destroyed, so the engine shuts down while
    // web, which it holds by pointer, still exists.
    ~Game() { engine.Shutdown(); }

    bool AllReady() const {
        // Without this test an empty fetchedAds would pass the loop below before the list has
        // arrived.
        if (!fetcher->adsFetched) return false;
        for (const auto& ad : fetcher->fetchedAds)
            if (!ad.ready) return false;
        return web.InFlight() == 0;
    }
    void Frame() {
        clock.Step();
        engine.Frame();
    }
};

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // glibc reports blocks mapped directly with mmap in hblkhd and not in uordblks; large pixel
    // buffers can land there, so both are added.
    return info.uordblks + info.hblkhd;
}

// The game's frame (the web's poll, the fetcher's routines, the texture copies) while the list and its
// ten pictures arrive, with a millisecond between frames as a busy phone would leave.
void BM_FrameWhileTenIconsDownload(benchmark::State& state) {
    pm::Log::SetStderr(false);
    PromoServer server(10, static_cast<int>(state.range(0)));
    double frameSeconds = 0, longest = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        Game game(server.server.Url("/list"));
        while (!game.AllReady()) {
            const auto before = Clock::now();
            game.Frame();
            const double took = std::chrono::duration<double>(Clock::now() - before).count();
            frameSeconds += took;
            longest = std::max(longest, took);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    state.counters["frame_mean_us"] = frameSeconds / static_cast<double>(frames) * 1e6;
    state.counters["frame_max_us"] = longest * 1e6;
    state.counters["frames_per_list"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    pm::Log::SetStderr(true);
}
BENCHMARK(BM_FrameWhileTenIconsDownload)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heap a list of 100 records holds once every picture is ready, and its peak on the way there.
void BM_MemoryOfAHundredRecords(benchmark::State& state) {
    pm::Log::SetStderr(false);
    const int side = static_cast<int>(state.range(0));
    PromoServer server(100, side);
    double held = 0, peak = 0;
    for (auto _ : state) {
        // Taken after the server is built, so the PNG and list text it already holds are not in
        // the result.
        const std::size_t base = HeapInUse();
        std::size_t top = base;
        {
            Game game(server.server.Url("/list"));
            while (!game.AllReady()) {
                game.Frame();
                // Sampled between frames, so a block both allocated and freed within one frame is
                // missed.
                top = std::max(top, HeapInUse());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            // Read inside the inner scope, while the Game and its pictures still exist.
            held = static_cast<double>(HeapInUse() - base);
        }
        peak = static_cast<double>(top - base);
    }
    // Each iteration overwrites held and peak, so the last one is reported.
    state.counters["held_MiB"] = held / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["held_per_record_KiB"] = held / 100.0 / 1024.0;
    // Four bytes a pixel, to set against held_per_record_KiB: 64 KiB at 128 pixels, 1024 KiB at
    // 512.
    state.counters["picture_KiB"] = side * side * 4 / 1024.0;
    pm::Log::SetStderr(true);
}
BENCHMARK(BM_MemoryOfAHundredRecords)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
BENCHMARK_MAIN();
