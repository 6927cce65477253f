// The soak: many headless races in one process, through the code `powdermud race` and the balance
// report's workers ride, with the resident memory (and the heap in use) sampled after each race.
// Prints the growth per race as the least-squares slope over the races after a warm-up, the first
// and last figures, and each race's start-up against its racing.
//   race_soak [RACES [WARMUP [LAPS]]]     (defaults 500, 48, 1)
// Races go round both modes' twelve levels (a level's mode and level for two races in a row, the
// bike and the seed changing every race), so the warm-up meets every level and the soak measures
// what stays behind once every kept thing exists. One lap instead of the level's keeps 500 races
// to about twelve minutes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/RaceCommand.h"
#include "bench/support/BenchSupport.h"

namespace {

struct Fit {
    double slope = 0;  // per race
    double intercept = 0;
    double error = 0;  // the slope's standard error: how far the samples' scatter leaves it uncertain
};

// y = intercept + slope * x over the points from `from` on.
Fit LeastSquares(const std::vector<double>& y, size_t from) {
    const double n = static_cast<double>(y.size() - from);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = from; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    const double denominator = n * sxx - sx * sx;
    Fit fit;
    fit.slope = denominator != 0 ? (n * sxy - sx * sy) / denominator : 0;
    fit.intercept = (sy - fit.slope * sx) / n;
    double residuals = 0;
    for (size_t i = from; i < y.size(); ++i) {
        const double r = y[i] - fit.intercept - fit.slope * static_cast<double>(i);
        residuals += r * r;
    }
    const double spread = sxx - sx * sx / n;
    fit.error = n > 2 && spread > 0 ? std::sqrt(residuals / (n - 2) / spread) : 0;
    return fit;
}

int Argument(int argc, char** argv, int index, int fallback) {
    if (argc <= index) return fallback;
    char* end = nullptr;
    const long value = std::strtol(argv[index], &end, 10);
    if (*end != '\0' || value < 1 || value > 100000) {
        std::fprintf(stderr, "usage: race_soak [RACES [WARMUP [LAPS]]] (whole numbers from 1), not \"%s\"\n", argv[index]);
        std::exit(2);
    }
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    const int races = Argument(argc, argv, 1, 500);
    const int warmup = Argument(argc, argv, 2, 48);
    const int laps = Argument(argc, argv, 3, 1);
    if (races < warmup + 2) {
        std::fprintf(stderr, "race_soak: %d races leave fewer than two after a warm-up of %d\n", races, warmup);
        return 2;
    }
    std::vector<double> resident, heap;
    double startup = 0, wall = 0;
    const double before = pm::bench::ResidentMB();
    for (int i = 0; i < races; ++i) {
        const int round = i / 2;
        const pm::app::RaceRequest request{.mode = round % 2 == 0 ? "dirt" : "snow",
                                           .level = round / 2 % 12 + 1,
                                           .bike = i % 4 + 1,
                                           .seed = static_cast<std::uint64_t>(i + 1),
                                           .skill = 0.6,
                                           .laps = laps};
        const pm::app::RaceReport report = pm::app::RideRace(request);
        startup += report.startupSeconds;
        wall += report.wallSeconds;
        resident.push_back(pm::bench::ResidentMB() * 1024);
        heap.push_back(pm::bench::HeapInUseMB() * 1024);
        if ((i + 1) % 50 == 0)
            std::fprintf(stderr, "%d races, resident %.1f MB, heap in use %.1f MB\n", i + 1, resident.back() / 1024,
                         heap.back() / 1024);
    }
    const Fit rss = LeastSquares(resident, static_cast<size_t>(warmup));
    const Fit used = LeastSquares(heap, static_cast<size_t>(warmup));
    std::printf("soak: %d races of %d lap%s in one process (slopes over races %d to %d)\n", races, laps,
                laps == 1 ? "" : "s", warmup + 1, races);
    std::printf("  resident memory: %.1f MB before the first race, %.1f MB after it, %.1f MB after the last; "
                "slope %.3f ± %.3f KiB per race (goal: under 1)\n",
                before, resident.front() / 1024, resident.back() / 1024, rss.slope, rss.error);
    std::printf("  heap in use:     %.1f MB after the first race, %.1f MB after the last; slope %.3f ± %.3f KiB per race\n",
                heap.front() / 1024, heap.back() / 1024, used.slope, used.error);
    std::printf("  wall time: %.1f s, of it %.1f s starting races (%.0f %%): %.3f s a race's start-up, %.3f s its racing\n",
                wall, startup, 100 * startup / wall, startup / races, (wall - startup) / races);
    return 0;
}
