/*
 * Times the two halves of getting a picture over the network. The first benchmark downloads ten
 * PNGs at once from a loopback server and times each Poll() by itself; the other two feed one
 * encoded 1024-pixel-square image to DecodePicture() with no network involved. The inputs are
 * encoded before the timed loops, so encoding stays out of the figures.
 */
#include "engine/net/WebRequests.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/TestPictures.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// Ten icons arrive from a loopback server while the game polls once a "frame" (1 ms apart here, to
// stress it): what matters is how long one Poll() holds the frame, on average and at worst.
void BM_PollWhileTenPicturesDownload(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> png = pm::testing::EncodePng(side, side, pm::testing::PatternRgba(side, side));
    const std::string body(png.begin(), png.end());
    pm::testing::LoopbackServer server;
    // The handler holds body by reference; body is declared before the server and so is destroyed
    // after it.
    server.Routes().Get(R"(/icon/\d+\.png)", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "image/png");
    });
    server.Start();
    pm::WebRequests web([] { return pm::Reachability::LocalArea; });

    double pollSeconds = 0, longest = 0;
    std::int64_t polls = 0, failures = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<pm::WebRequest>> requests;
        for (int i = 0; i < 10; ++i) requests.push_back(web.GetPicture(server.Url("/icon/" + std::to_string(i) + ".png")));
        while (web.InFlight() > 0) {
            const auto before = Clock::now();
            web.Poll();
            // Only the Poll() call is inside this interval. The sleep below counts towards the
            // benchmark's real time but not towards the poll counters.
            const double took = std::chrono::duration<double>(Clock::now() - before).count();
            pollSeconds += took;
            longest = std::max(longest, took);
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The vector keeps the requests alive after they leave flight, so a missing picture can
        // still be counted here.
        for (const auto& r : requests) failures += r->GetPicture() ? 0 : 1;
    }
    state.counters["poll_mean_us"] = pollSeconds / static_cast<double>(polls) * 1e6;
    state.counters["poll_max_us"] = longest * 1e6;
    // The sums run over all iterations: 300 polls in 3 iterations give 100 per batch.
    state.counters["polls_per_batch"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
    state.counters["png_bytes"] = static_cast<double>(png.size());
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_PollWhileTenPicturesDownload)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::uint8_t> Speckled(int side) {
    // A gradient with light noise: closer to a real icon than a flat gradient, still under 1 MiB.
    std::vector<std::uint8_t> rgba = pm::testing::PatternRgba(side, side);
    // The fixed seed gives the same noise on every run, so encoded sizes and decode times stay
    // comparable.
    std::mt19937 random(3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // About one pixel in eight gets random flips in the low three bits of its red byte, a
        // change of at most 7: 200 ^ 5 gives 205.
        if (random() % 8 == 0) rgba[i] = static_cast<std::uint8_t>(rgba[i] ^ (random() & 7));
    }
    return rgba;
}

void BM_DecodePng1024(benchmark::State& state) {
    const std::vector<std::uint8_t> png = pm::testing::EncodePng(1024, 1024, Speckled(1024));
    for (auto _ : state) {
        pm::DecodedPicture decoded = pm::DecodePicture(png);
        if (!decoded) state.SkipWithError(decoded.error.c_str());
        benchmark::DoNotOptimize(decoded.picture->rgba.data());
    }
    state.counters["png_bytes"] = static_cast<double>(png.size());
    // The rate counts decoded RGBA bytes, 4 MiB per iteration, not the compressed ones.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg1024(benchmark::State& state) {
    const std::vector<std::uint8_t> jpeg = pm::testing::EncodeJpeg(1024, 1024, Speckled(1024));
    for (auto _ : state) {
        pm::DecodedPicture decoded = pm::DecodePicture(jpeg);
        if (!decoded) state.SkipWithError(decoded.error.c_str());
        benchmark::DoNotOptimize(decoded.picture->rgba.data());
    }
    state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_DecodeJpeg1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
