#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/render/Texture.h"

extern char** environ;

namespace pm::app {
namespace {

BalanceRow Failed(const RaceRequest& race, std::string error) {
    BalanceRow row;
    row.race = race;
    row.error = std::move(error);
    return row;
}

// Runs `powdermud race ... --json` for one race in a process of its own (the game's singletons
// belong to one world at a time) and returns its row.
BalanceRow RideInWorker(const RaceRequest& race) {
    const std::vector<std::string> args{"powdermud", "race", "--mode", race.mode, "--level", std::to_string(race.level),
                                        "--bike", std::to_string(race.bike), "--seed", std::to_string(race.seed),
                                        "--skill", fmt::format("{}", race.skill), "--json"};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return Failed(race, fmt::format("no pipe to a worker: {}", std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    BalanceRow row = RowFromReport(race, text);
    if (spawned != 0)
        row = Failed(race, fmt::format("the worker could not start: {}", std::strerror(spawned)));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        row = Failed(race, fmt::format("the worker ended with status {}", status));
    return row;
}

void Progress(size_t done, size_t total, double seconds) {
    constexpr int kWidth = 40;
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    const double eta = done ? seconds / static_cast<double>(done) * static_cast<double>(total - done) : 0;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu races, %.0f s, about %.0f s left ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total, seconds, eta);
    std::fflush(stderr);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

CLI::App& AddBalanceCommand(CLI::App& cli, BalanceRequest& request) {
    CLI::App& balance = *cli.add_subcommand(
        "balance", fmt::format("Race every level and bike with the autopilot at skill {} and write balance.csv and balance.png", kBalanceSkill));
    balance.add_option("--runs", request.runs, "Seeds per level and bike (default 20)")->check(CLI::Range(1, 10000));
    balance.add_option("--jobs", request.jobs, "Worker processes (default: one per core)")->check(CLI::Range(1, 1024));
    balance.add_option("--modes", request.modes, "Only these modes (dirt, snow)")->check(CLI::IsMember({"dirt", "snow"}));
    balance.add_option("--levels", request.levels, "Only these levels (1 to 12)")->check(CLI::Range(1, 12));
    balance.add_option("--bikes", request.bikes, "Only these bikes (1 to 4)")->check(CLI::Range(1, 4));
    balance.add_option("--out", request.out, "The folder for balance.csv and balance.png (default: here)")->check(CLI::ExistingDirectory);
    return balance;
}

std::vector<RaceRequest> BalanceRaces(const BalanceRequest& request) {
    std::vector<RaceRequest> races;
    for (const std::string& mode : request.modes)
        for (int level : request.levels)
            for (int bike : request.bikes)
                for (int seed = 1; seed <= request.runs; ++seed)
                    races.push_back({.mode = mode, .level = level, .bike = bike, .seed = static_cast<std::uint64_t>(seed),
                                     .skill = kBalanceSkill, .laps = std::nullopt, .json = true});
    return races;
}

BalanceRow RowFromReport(const RaceRequest& race, const std::string& json) {
    BalanceRow row = Failed(race, "");
    try {
        const nlohmann::json report = nlohmann::json::parse(json);
        row.place = report.at("player_place").get<int>();
        row.wins = report.at("wins_level").get<bool>();
        row.raceSeconds = report.at("race_seconds").get<double>();
        row.wallSeconds = report.at("wall_seconds").get<double>();
        row.checksum = report.at("checksum").get<std::string>();
        for (const nlohmann::json& rider : report.at("riders"))
            if (rider.at("player").get<bool>()) {
                row.playerLaps = rider.at("lap_times").get<std::vector<double>>();
                row.falls = rider.at("falls").get<int>();
                row.putBacks = rider.at("put_backs").get<int>();
            }
        row.ok = true;
    } catch (const nlohmann::json::exception& e) {
        row.error = fmt::format("the worker's report is not one: {}", e.what());
    }
    return row;
}

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string csv = "mode,level,bike,seed,ok,player_place,wins_level,race_seconds,lap_times,falls,put_backs,wall_seconds,checksum,error\n";
    for (const BalanceRow& r : rows) {
        std::string laps;
        for (double lap : r.playerLaps) laps += fmt::format("{}{:.3f}", laps.empty() ? "" : ";", lap);
        std::string error = r.error;
        std::replace(error.begin(), error.end(), '"', '\'');
        csv += fmt::format("{},{},{},{},{},{},{},{:.3f},{},{},{},{:.3f},{},\"{}\"\n", r.race.mode, r.race.level, r.race.bike,
                           r.race.seed, r.ok ? 1 : 0, r.place, r.wins ? 1 : 0, r.raceSeconds, laps, r.falls, r.putBacks,
                           r.wallSeconds, r.checksum, error);
    }
    return csv;
}

void WriteBalancePng(const std::vector<BalanceRow>& rows, const BalanceRequest& request, const std::filesystem::path& file) {
    constexpr int kCellW = 32, kCellH = 16, kModeGap = 8, kPanelGap = 16, kSpreadW = 256, kMargin = 8;
    const int levels = static_cast<int>(request.levels.size()), bikes = static_cast<int>(request.bikes.size());
    const int modes = static_cast<int>(request.modes.size());
    const int width = 2 * kMargin + bikes * kCellW + kPanelGap + kSpreadW;
    const int height = 2 * kMargin + modes * levels * kCellH + (modes - 1) * kModeGap;
    Texture image(width, height, "balance");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixel(x, y, glm::u8vec4(250, 250, 250, 255));
    const auto fill = [&](int x0, int y0, int w, int h, glm::u8vec4 colour) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) image.SetPixel(x, y, colour);
    };
    double longest = 0;
    for (const BalanceRow& r : rows)
        for (double lap : r.playerLaps) longest = std::max(longest, lap);
    for (int m = 0; m < modes; ++m)
        for (int l = 0; l < levels; ++l) {
            const int top = kMargin + (m * levels + l) * kCellH + m * kModeGap;
            std::vector<double> laps;
            for (int b = 0; b < bikes; ++b) {
                int races = 0, wins = 0;
                for (const BalanceRow& r : rows)
                    if (r.ok && r.race.mode == request.modes[m] && r.race.level == request.levels[l] && r.race.bike == request.bikes[b]) {
                        ++races;
                        wins += r.wins ? 1 : 0;
                        laps.insert(laps.end(), r.playerLaps.begin(), r.playerLaps.end());
                    }
                // Red for no wins through yellow to green for all; grey where no race answered.
                const double rate = races ? static_cast<double>(wins) / races : -1;
                const glm::u8vec4 colour =
                    rate < 0 ? glm::u8vec4(160, 160, 160, 255)
                             : glm::u8vec4(static_cast<uint8_t>(rate < 0.5 ? 220 : 220 - (rate - 0.5) * 2 * 180),
                                           static_cast<uint8_t>(rate < 0.5 ? 40 + rate * 2 * 160 : 200), 40, 255);
                fill(kMargin + b * kCellW, top, kCellW - 1, kCellH - 1, colour);
            }
            if (laps.empty() || longest <= 0) continue;
            // The spread of the level's lap times: a bar from the fastest to the slowest, a tick at the median.
            const auto at = [&](double lap) { return kMargin + bikes * kCellW + kPanelGap + static_cast<int>(lap / longest * (kSpreadW - 1)); };
            const auto [fastest, slowest] = std::minmax_element(laps.begin(), laps.end());
            fill(at(*fastest), top + kCellH / 2 - 2, std::max(1, at(*slowest) - at(*fastest) + 1), 4, glm::u8vec4(70, 110, 190, 255));
            fill(at(Median(laps)), top + 1, 2, kCellH - 3, glm::u8vec4(20, 20, 20, 255));
        }
    WritePng(image, file.string());
}

std::string BalanceSummary(const std::vector<BalanceRow>& rows, double wallSeconds) {
    std::map<std::pair<std::string, int>, std::pair<int, int>> byLevel;  // (mode, level) -> (wins, races)
    std::map<int, std::pair<int, int>> byBike;
    int failed = 0;
    for (const BalanceRow& r : rows) {
        if (!r.ok) {
            ++failed;
            continue;
        }
        auto& level = byLevel[{r.race.mode, r.race.level}];
        auto& bike = byBike[r.race.bike];
        level.first += r.wins;
        ++level.second;
        bike.first += r.wins;
        ++bike.second;
    }
    const auto percent = [](std::pair<int, int> p) { return p.second ? 100.0 * p.first / p.second : 0.0; };
    std::string out = fmt::format("{} races in {:.1f} s ({} failed), autopilot skill {}\nWin rate by level:", rows.size(),
                                  wallSeconds, failed, kBalanceSkill);
    std::string mode;
    for (const auto& [key, wins] : byLevel) {
        if (key.first != mode) out += fmt::format("\n  {:<5}", mode = key.first);
        out += fmt::format(" {}:{:.0f}%", key.second, percent(wins));
    }
    out += "\nWin rate by bike:";
    for (const auto& [bike, wins] : byBike) out += fmt::format(" {}:{:.0f}%", bike, percent(wins));
    return out + "\n";
}

int RunBalanceCommand(const BalanceRequest& request) {
    const std::vector<RaceRequest> races = BalanceRaces(request);
    std::vector<BalanceRow> rows(races.size());
    const int jobs = request.jobs > 0 ? request.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    size_t done = 0;
    std::mutex progress;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    Progress(0, races.size(), 0);
    std::vector<std::thread> workers;
    for (int j = 0; j < std::min<int>(jobs, static_cast<int>(races.size())); ++j)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < races.size();) {
                rows[i] = RideInWorker(races[i]);
                const std::lock_guard lock(progress);
                Progress(++done, races.size(), elapsed());
            }
        });
    for (std::thread& w : workers) w.join();
    std::fputc('\n', stderr);

    const std::filesystem::path csv = request.out / "balance.csv", png = request.out / "balance.png";
    std::ofstream file(csv, std::ios::binary);
    file << BalanceCsv(rows);
    if (!file.flush()) {
        std::fprintf(stderr, "powdermud balance: cannot write %s\n", csv.string().c_str());
        return 1;
    }
    try {
        WriteBalancePng(rows, request, png);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "powdermud balance: %s\n", e.what());
        return 1;
    }
    std::fputs(BalanceSummary(rows, elapsed()).c_str(), stdout);
    std::printf("Wrote %s and %s\n", csv.string().c_str(), png.string().c_str());
    const bool allRode = std::all_of(rows.begin(), rows.end(), [](const BalanceRow& r) { return r.ok; });
    return allRode ? 0 : 1;
}

}  // namespace pm::app
