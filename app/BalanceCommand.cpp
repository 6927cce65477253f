/*
 * Rides a grid of autopilot races in separate worker processes and turns the answers into a CSV
 * file, a PNG chart and a text summary. BalanceRaces lists the races in a fixed order; threads
 * take them through a shared index, each with its own worker process, which gets one line of
 * arguments per race and answers with one line of JSON. RowFromReport turns that answer into a
 * BalanceRow, and a race that fails becomes a row with ok false instead of ending the run. Rows
 * are stored by race index, so the order of the final CSV does not depend on which race finished
 * first.
 */
#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/platform/LineReader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "game/scenes/RaceLettering.h"

extern char** environ;

namespace pm::app {
namespace {

// The row keeps its race and leaves ok false, so a failed race still has its line in the CSV but
// is left out of the win rates.
BalanceRow Failed(const RaceRequest& race, std::string error) {
    BalanceRow row;
    row.race = race;
    row.error = std::move(error);
    return row;
}

// A `powdermud race-worker` process of its own (the game's singletons belong to one world at a time)
// that rides the races it is handed one after another, keeping what does not change between them
// (generated tracks, synthesised sounds). A worker that dies takes only its race with it: the next
// race starts another.
class RaceWorker {
public:
    explicit RaceWorker(std::filesystem::path program) : program_(std::move(program)) {}
    ~RaceWorker() { Stop(); }
    RaceWorker(const RaceWorker&) = delete;
    RaceWorker& operator=(const RaceWorker&) = delete;

    // Starts a worker if none is running, sends the race as one line and blocks until one line
    // comes back. A failed write or read stops the worker, which sets pid_ back to 0, so the next
    // call starts a fresh one. A JSON answer that carries an error is still an answer, and the
    // worker is kept.
    BalanceRow Ride(const RaceRequest& race) {
        if (pid_ == 0)
            if (std::string error = Start(); !error.empty()) return Failed(race, error);
        std::string line = fmt::format("--mode {} --level {} --bike {} --seed {} --skill {}", race.mode, race.level,
                                       race.bike, race.seed, race.skill);
        if (race.laps) line += fmt::format(" --laps {}", *race.laps);
        line += '\n';
        std::string answer;
        if (WriteAll(line) && answers_.ReadLine(answer)) return RowFromReport(race, answer);
        return Failed(race, fmt::format("the worker ended with status {}", Stop()));
    }

private:
    std::string Start() {
        int in[2], out[2];
        // Close-on-exec matters because several threads start workers at once. If another worker
        // inherited the write end of this pipe, closing it in Stop would not end this worker's
        // input, and waitpid would wait on.
        if (pipe2(in, O_CLOEXEC) != 0) return fmt::format("no pipe to a worker: {}", std::strerror(errno));
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return fmt::format("no pipe from a worker: {}", std::strerror(errno));
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies made by dup2 do not carry the close-on-exec flag, so the worker keeps them as
        // its standard input and output while the original pipe ends close at exec.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // Whatever a worker prints to stderr is dropped, which leaves the progress line on the
        // terminal intact.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The balance run ignores SIGPIPE (a worker that died must not end it); its workers need not.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // An ignored signal stays ignored across exec, so the default has to be asked for here;
        // the set takes effect only with the flag on the next line.
        posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        char* argv[] = {const_cast<char*>("powdermud"), const_cast<char*>("race-worker"), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program_.c_str(), &actions, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the worker's ends. If it kept out[1] open, reading from a dead
        // worker would never reach the end of the file.
        close(in[0]);
        close(out[1]);
        // posix_spawn returns the error number itself, so the message is made from spawned and not
        // from errno.
        if (spawned != 0) {
            close(in[1]);
            close(out[0]);
            return fmt::format("the worker could not start: {}", std::strerror(spawned));
        }
        pid_ = pid;
        toWorker_ = in[1];
        fromWorker_ = out[0];
        answers_.Reset(fromWorker_);
        return "";
    }

    // Ends the worker (its input closed, so it ends after any race it is riding) and returns its status.
    int Stop() {
        // Covers the destructor running after Ride has already stopped a dead worker.
        if (pid_ == 0) return 0;
        close(toWorker_);
        close(fromWorker_);
        int status = 0;
        // Waiting comes after the closes, since an idle worker ends only when its input does. The
        // status is the raw one from waitpid, not an exit code: on Linux an exit with code 1 reads
        // as 256.
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return status;
    }

    // A pipe may take only part of the text, so each write goes on from sent. An interrupted write
    // is tried again; any other failure, such as a broken pipe after the worker died, gives false.
    bool WriteAll(const std::string& text) {
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t n = write(toWorker_, text.data() + sent, text.size() - sent);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    std::filesystem::path program_;
    pid_t pid_ = 0;
    int toWorker_ = -1, fromWorker_ = -1;
    LineReader answers_;
};

// Redraws one line in place by means of the carriage return. With 30 of 120 races done after 60 s,
// 10 of the 40 marks are filled and the estimate is 60 / 30 * 90 = 180 s. A total of zero shows a
// full bar, and no finished race gives an estimate of 0, so neither is used as a divisor.
void Progress(size_t done, size_t total, double seconds) {
    constexpr int kWidth = 40;
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    const double eta = done ? seconds / static_cast<double>(done) * static_cast<double>(total - done) : 0;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu races, %.0f s, about %.0f s left ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total, seconds, eta);
    std::fflush(stderr);
}

// Sorts its own copy, so the caller's order is kept. With an even count it takes the upper of the
// two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// The options are bound to the fields of request, so request must outlive the parsing of cli. An
// option that is not given leaves the field's default, and a value outside its check is refused
// while parsing.
CLI::App& AddBalanceCommand(CLI::App& cli, BalanceRequest& request) {
    CLI::App& balance = *cli.add_subcommand(
        "balance", fmt::format("Race every level and bike with the autopilot at skill {} and write balance.csv and balance.png", kBalanceSkill));
    balance.add_option("--runs", request.runs, "Seeds per level and bike (default 20)")->check(CLI::Range(1, 10000));
    balance.add_option("--jobs", request.jobs, "Worker processes (default: one per core)")->check(CLI::Range(1, 1024));
    balance.add_option("--modes", request.modes, "Only these modes (dirt, snow)")->check(CLI::IsMember({"dirt", "snow"}));
    balance.add_option("--levels", request.levels, "Only these levels (1 to 12)")->check(CLI::Range(1, 12));
    balance.add_option("--bikes", request.bikes, "Only these bikes (1 to 4)")->check(CLI::Range(1, 4));
    balance.add_option("--laps", request.laps, "Laps instead of each level's (a quick pass)")->check(CLI::Range(1, 99));
    balance.add_option("--out", request.out, "The folder for balance.csv and balance.png (default: here)")->check(CLI::ExistingDirectory);
    return balance;
}

// The seed changes fastest and the mode slowest. The defaults give 2 * 12 * 4 * 20 = 1920 races,
// with the second bike's first seed at index 20. Every bike and level gets the same seeds from 1
// up, so their results compare like with like.
std::vector<RaceRequest> BalanceRaces(const BalanceRequest& request) {
    std::vector<RaceRequest> races;
    for (const std::string& mode : request.modes)
        for (int level : request.levels)
            for (int bike : request.bikes)
                for (int seed = 1; seed <= request.runs; ++seed)
                    races.push_back({.mode = mode, .level = level, .bike = bike, .seed = static_cast<std::uint64_t>(seed),
                                     .skill = kBalanceSkill, .laps = request.laps, .json = true});
    return races;
}

BalanceRow RowFromReport(const RaceRequest& race, const std::string& json) {
    // Starting from a failed row keeps ok false until the last statement of the try block. A
    // missing field or a wrong type throws on the way there, and the row then holds what was read
    // so far together with an error.
    BalanceRow row = Failed(race, "");
    try {
        const nlohmann::json report = nlohmann::json::parse(json);
        if (report.contains("error")) return Failed(race, report.at("error").get<std::string>());
        row.place = report.at("player_place").get<int>();
        row.wins = report.at("wins_level").get<bool>();
        row.raceSeconds = report.at("race_seconds").get<double>();
        row.wallSeconds = report.at("wall_seconds").get<double>();
        row.startupSeconds = report.at("startup_seconds").get<double>();
        row.checksum = report.at("checksum").get<std::string>();
        for (const nlohmann::json& rider : report.at("riders")) {
            // The comparison is strict, so the first rider named keeps a tie, and stuckRider stays
            // empty when nobody was stuck.
            if (const double stuck = rider.at("longest_stuck_s").get<double>(); stuck > row.longestStuck) {
                row.longestStuck = stuck;
                row.stuckRider = rider.at("name").get<std::string>();
            }
            if (rider.at("player").get<bool>()) {
                row.playerLaps = rider.at("lap_times").get<std::vector<double>>();
                row.falls = rider.at("falls").get<int>();
                row.putBacks = rider.at("put_backs").get<int>();
            }
        }
        row.ok = true;
    } catch (const nlohmann::json::exception& e) {
        row.error = fmt::format("the worker's report is not one: {}", e.what());
    }
    return row;
}

std::string BalanceCsvHeader() {
    return "mode,level,bike,seed,ok,player_place,wins_level,race_seconds,lap_times,falls,put_backs,longest_stuck,"
           "stuck_rider,wall_seconds,checksum,error\n";
}

// The laps share one column with semicolons between them, as in 61.200;59.875, so that commas only
// part the columns. The error text is quoted, and double quotes inside it become single ones so
// that they cannot end the field early.
std::string BalanceCsvLine(const BalanceRow& r) {
    std::string laps;
    for (double lap : r.playerLaps) laps += fmt::format("{}{:.3f}", laps.empty() ? "" : ";", lap);
    std::string error = r.error;
    std::replace(error.begin(), error.end(), '"', '\'');
    return fmt::format("{},{},{},{},{},{},{},{:.3f},{},{},{},{:.2f},{},{:.3f},{},\"{}\"\n", r.race.mode, r.race.level,
                       r.race.bike, r.race.seed, r.ok ? 1 : 0, r.place, r.wins ? 1 : 0, r.raceSeconds, laps, r.falls,
                       r.putBacks, r.longestStuck, r.stuckRider, r.wallSeconds, r.checksum, error);
}

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string csv = BalanceCsvHeader();
    for (const BalanceRow& r : rows) csv += BalanceCsvLine(r);
    return csv;
}

BalanceChartLayout::BalanceChartLayout(const BalanceRequest& request)
    : levels_(request.levels.size()), bikes_(request.bikes.size()) {
    const int modes = static_cast<int>(request.modes.size());
    // With the defaults a block is 34 + 4 * 58 + 14 + 190 = 470 pixels wide, which makes the chart
    // 2 * 16 + 2 * 470 + 36 = 1008 wide and 460 high. These sums must agree with Cell, Strip and
    // Legend, or drawing runs past the image and is clipped.
    const int block = kRowLabelWidth + static_cast<int>(bikes_) * kCellWidth + kStripGap + kStripWidth;
    width = 2 * kMargin + modes * block + (modes - 1) * kBlockGap;
    height = 2 * kMargin + kTitleHeight + kModeHeight + kHeaderHeight + static_cast<int>(levels_) * kCellHeight + kAxisHeight +
             kLegendHeight;
}

BalanceChartLayout::Box BalanceChartLayout::Cell(size_t mode, size_t level, size_t bike) const {
    // Here the block includes the gap after it, as it is the step from one mode to the next: 506
    // pixels with four bikes. The 2 pixels taken off the width and height leave a line of paper
    // between neighbouring cells.
    const int block = kRowLabelWidth + static_cast<int>(bikes_) * kCellWidth + kStripGap + kStripWidth + kBlockGap;
    return {kMargin + static_cast<int>(mode) * block + kRowLabelWidth + static_cast<int>(bike) * kCellWidth,
            kMargin + kTitleHeight + kModeHeight + kHeaderHeight + static_cast<int>(level) * kCellHeight, kCellWidth - 2,
            kCellHeight - 2};
}

BalanceChartLayout::Box BalanceChartLayout::Strip(size_t mode, size_t level) const {
    // Measured from the last bike's cell, so the request must have at least one bike. The full
    // kCellWidth is added because the box itself is 2 pixels narrower.
    const Box last = Cell(mode, level, bikes_ - 1);
    return {last.x + kCellWidth + kStripGap, last.y, kStripWidth, last.height};
}

BalanceChartLayout::Box BalanceChartLayout::Legend() const {
    return {kMargin + kRowLabelWidth, height - kMargin - kLegendHeight + 8, 200, 12};
}

namespace {

// Red for no wins through yellow to green for all.
glm::u8vec4 RateColour(double rate) {
    // In the lower half red stays at 220 while green climbs from 40 to 200; in the upper half
    // green stays and red falls to 40. So 0 gives (220, 40, 40), 0.5 gives (220, 200, 40) and 1
    // gives (40, 200, 40). The rate must lie between 0 and 1 for the channels to fit a byte.
    return {static_cast<uint8_t>(rate < 0.5 ? 220 : 220 - (rate - 0.5) * 2 * 180),
            static_cast<uint8_t>(rate < 0.5 ? 40 + rate * 2 * 160 : 200), 40, 255};
}

}  // namespace

void WriteBalancePng(const std::vector<BalanceRow>& rows, const BalanceRequest& request, const std::filesystem::path& file) {
    using Layout = BalanceChartLayout;
    const Layout layout(request);
    const std::shared_ptr<ui::Font> font = ui::Font::Load(ui::kDefaultFontPath);
    const glm::vec4 ink(0.1f, 0.1f, 0.12f, 1), faint(0.4f, 0.4f, 0.45f, 1);
    const glm::u8vec4 paper(250, 250, 250, 255), noRace(160, 160, 160, 255), bar(70, 110, 190, 255), tick(20, 20, 20, 255);
    Texture image(layout.width, layout.height, "balance");
    // Clips to the image, so a box that reaches over an edge writes no pixel outside it.
    const auto fill = [&](int x0, int y0, int w, int h, glm::u8vec4 colour) {
        for (int y = std::max(0, y0); y < std::min(layout.height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(layout.width, x0 + w); ++x) image.SetPixel(x, y, colour);
    };
    const auto write = [&](const std::string& text, int size, glm::vec4 colour, Layout::Box box, game::WordAlign align) {
        game::WriteWordIn(image, text, *font, size, colour, {box.x, box.y}, {box.width, box.height}, align);
    };
    fill(0, 0, layout.width, layout.height, paper);

    // perCell ends as the largest number of successful races in any one cell, for the title.
    // longest runs over all modes and levels, so every strip shares one scale and the strips can
    // be compared.
    int perCell = 0;
    double longest = 0;
    std::map<std::tuple<std::string, int, int>, std::pair<int, int>> tally;  // (mode, level, bike) -> (wins, races)
    for (const BalanceRow& r : rows) {
        if (!r.ok) continue;
        auto& t = tally[{r.race.mode, r.race.level, r.race.bike}];
        t.first += r.wins ? 1 : 0;
        perCell = std::max(perCell, ++t.second);
        for (double lap : r.playerLaps) longest = std::max(longest, lap);
    }
    write(fmt::format("Win rate of the autopilot at skill {} by level and bike ({} races each)", kBalanceSkill, perCell), 16,
          ink, {Layout::kMargin, Layout::kMargin, layout.width - 2 * Layout::kMargin, Layout::kTitleHeight},
          game::WordAlign::Left);

    for (size_t m = 0; m < request.modes.size(); ++m) {
        const Layout::Box first = layout.Cell(m, 0, 0), strip0 = layout.Strip(m, 0);
        const int headerY = first.y - Layout::kHeaderHeight;
        std::string mode = request.modes[m];
        // The lambda takes an unsigned char because toupper is undefined for negative values other
        // than EOF.
        std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::toupper(c); });
        write(mode, 16, ink, {first.x - Layout::kRowLabelWidth, headerY - Layout::kModeHeight, 200, Layout::kModeHeight},
              game::WordAlign::Left);
        write("level", 10, faint, {first.x - Layout::kRowLabelWidth, headerY, Layout::kRowLabelWidth - 4, Layout::kHeaderHeight},
              game::WordAlign::Right);
        for (size_t b = 0; b < request.bikes.size(); ++b) {
            const Layout::Box cell = layout.Cell(m, 0, b);
            write(fmt::format("bike {}", request.bikes[b]), 11, ink, {cell.x, headerY, cell.width, Layout::kHeaderHeight},
                  game::WordAlign::Centre);
        }
        write("player's lap times", 11, ink, {strip0.x, headerY, strip0.width, Layout::kHeaderHeight}, game::WordAlign::Left);

        for (size_t l = 0; l < request.levels.size(); ++l) {
            const int level = request.levels[l];
            const Layout::Box row = layout.Cell(m, l, 0);
            write(std::to_string(level), 12, ink, {row.x - Layout::kRowLabelWidth, row.y, Layout::kRowLabelWidth - 6, row.height},
                  game::WordAlign::Right);
            std::vector<double> laps;
            for (size_t b = 0; b < request.bikes.size(); ++b) {
                const Layout::Box cell = layout.Cell(m, l, b);
                const auto t = tally.find({request.modes[m], level, request.bikes[b]});
                // Only successful races make an entry in tally, so a cell without one is drawn
                // grey, and the division below always has a count of at least 1.
                if (t == tally.end()) {
                    fill(cell.x, cell.y, cell.width, cell.height, noRace);
                    continue;
                }
                const double rate = static_cast<double>(t->second.first) / t->second.second;
                fill(cell.x, cell.y, cell.width, cell.height, RateColour(rate));
                write(fmt::format("{:.0f}%", 100 * rate), 12, ink, cell, game::WordAlign::Centre);
            }
            // The strip gathers the laps of all bikes on this level, so it shows the spread of the
            // level and not of one bike.
            for (const BalanceRow& r : rows)
                if (r.ok && r.race.mode == request.modes[m] && r.race.level == level)
                    laps.insert(laps.end(), r.playerLaps.begin(), r.playerLaps.end());
            // Without laps there would be no fastest or slowest to point at, and longest divides
            // in the scale below.
            if (laps.empty() || longest <= 0) continue;
            // The spread of the level's lap times: a bar from the fastest to the slowest, a tick at the median.
            const Layout::Box strip = layout.Strip(m, l);
            // Time 0 falls on the strip's first pixel and the longest lap on its last. With a
            // strip of 190 pixels and a longest lap of 120 s, a lap of 60 s lands 94 pixels in.
            const auto at = [&](double lap) { return strip.x + static_cast<int>(lap / longest * (strip.width - 1)); };
            const auto [fastest, slowest] = std::minmax_element(laps.begin(), laps.end());
            // The added 1 counts both end pixels, so a level with a single lap still shows a bar
            // one pixel wide.
            fill(at(*fastest), strip.y + strip.height / 2 - 2, std::max(1, at(*slowest) - at(*fastest) + 1), 4, bar);
            fill(at(Median(laps)), strip.y + 2, 2, strip.height - 4, tick);
        }
        // The strips' scale: from no time at all to the longest lap of the report.
        const Layout::Box last = layout.Strip(m, request.levels.size() - 1);
        const int axisY = last.y + Layout::kCellHeight;
        fill(last.x, axisY, last.width, 1, tick);
        write("0 s", 10, faint, {last.x, axisY + 2, 60, Layout::kAxisHeight - 4}, game::WordAlign::Left);
        write(fmt::format("{:.0f} s", longest), 10, faint, {last.x + last.width - 60, axisY + 2, 60, Layout::kAxisHeight - 4},
              game::WordAlign::Right);
    }

    // The legend: the colour scale of the cells, grey for a cell no race answered, and the strips' marks.
    const Layout::Box legend = layout.Legend();
    // Drawn column by column with the same function as the cells. Dividing by the width less one
    // makes the last column exactly 1, the colour of a cell where every race was won.
    for (int x = 0; x < legend.width; ++x) fill(legend.x + x, legend.y, 1, legend.height, RateColour(x / (legend.width - 1.0)));
    const Layout::Box under{legend.x, legend.y + legend.height + 2, legend.width, 16};
    write("0 %", 10, faint, under, game::WordAlign::Left);
    write("won races", 10, faint, under, game::WordAlign::Centre);
    write("100 %", 10, faint, under, game::WordAlign::Right);
    const int keyX = legend.x + legend.width + 24;
    fill(keyX, legend.y, 24, legend.height, noRace);
    write("no race", 10, faint, {keyX + 30, legend.y - 2, 80, 16}, game::WordAlign::Left);
    const int stripKeyX = keyX + 110;
    fill(stripKeyX, legend.y + legend.height / 2 - 2, 40, 4, bar);
    fill(stripKeyX + 26, legend.y, 2, legend.height, tick);
    write("fastest to slowest lap, | median", 10, faint, {stripKeyX + 48, legend.y - 2, 260, 16}, game::WordAlign::Left);
    WritePng(image, file.string());
}

std::string BalanceSummary(const std::vector<BalanceRow>& rows, double wallSeconds) {
    using Tally = std::pair<int, int>;  // (wins, races)
    std::map<std::pair<std::string, int>, std::map<int, Tally>> byLevel;  // (mode, level) -> bike -> tally
    std::map<int, Tally> byBike;
    std::set<int> bikes;
    int failed = 0;
    const BalanceRow* stuck = nullptr;
    for (const BalanceRow& r : rows) {
        if (!r.ok) {
            ++failed;
            continue;
        }
        // One pass feeds both tables; the brackets create an empty tally the first time a key is
        // seen.
        for (Tally* t : {&byLevel[{r.race.mode, r.race.level}][r.race.bike], &byBike[r.race.bike]}) {
            t->first += r.wins;
            ++t->second;
        }
        bikes.insert(r.race.bike);
        // The strict comparison keeps the earliest row on a tie. The pointer goes into rows, which
        // does not change during this function.
        if (!stuck || r.longestStuck > stuck->longestStuck) stuck = &r;
    }
    const auto percent = [](Tally t) { return t.second ? 100.0 * t.first / t.second : 0.0; };
    std::string out = fmt::format("{} races in {:.1f} s ({} failed), autopilot skill {}\nWin rate by level and bike:\n  {:<9}",
                                  rows.size(), wallSeconds, failed, kBalanceSkill, "");
    for (int bike : bikes) out += fmt::format("{:>8}", fmt::format("bike {}", bike));
    out += fmt::format("{:>8}\n", "all");
    for (const auto& [key, perBike] : byLevel) {
        out += fmt::format("  {:<9}", fmt::format("{} {}", key.first, key.second));
        Tally all;
        for (int bike : bikes) {
            const auto t = perBike.find(bike);
            // Seven places and the percent sign make eight, the width of the headings and of the
            // dash that marks a bike with no successful race on this level.
            out += t == perBike.end() ? fmt::format("{:>8}", "-") : fmt::format("{:>7.0f}%", percent(t->second));
            if (t != perBike.end()) all = {all.first + t->second.first, all.second + t->second.second};
        }
        out += fmt::format("{:>7.0f}%\n", percent(all));
    }
    out += "Win rate by bike:";
    for (const auto& [bike, wins] : byBike) out += fmt::format(" {}:{:.0f}%", bike, percent(wins));
    double raceWall = 0, startup = 0;
    for (const BalanceRow& r : rows) {
        // These are the races' own times added up, so with several workers the sum can be well
        // above the elapsed time in the first line.
        raceWall += r.wallSeconds;
        startup += r.startupSeconds;
    }
    // A sum above zero also means there is at least one row, so none of the divisions meets a
    // zero.
    if (raceWall > 0)
        out += fmt::format("\nThe races' own wall time: {:.1f} s in all, {:.3f} s a race, of it {:.3f} s starting ({:.1f} %)",
                           raceWall, raceWall / static_cast<double>(rows.size()), startup / static_cast<double>(rows.size()),
                           100 * startup / raceWall);
    if (stuck)
        out += fmt::format("\nLongest stuck: {:.1f} s ({} in {} level {}, bike {}, seed {})", stuck->longestStuck,
                           stuck->stuckRider, stuck->race.mode, stuck->race.level, stuck->race.bike, stuck->race.seed);
    return out + "\n";
}

// Returns 0 only if each race gave a good row and the reports could be written. Failed races do
// not hold the reports back: the CSV, the chart and the summary are still made, and only the exit
// code tells.
int RunBalanceCommand(const BalanceRequest& request) {
    // A worker that dies leaves a closed pipe: writing to it must fail, not end the run.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<RaceRequest> races = BalanceRaces(request);
    const std::filesystem::path csv = request.out / "balance.csv", png = request.out / "balance.png";
    // Each race's line goes out as it finishes, so that an interrupted run keeps what it rode; the
    // whole file is written again in the races' order at the end.
    std::ofstream lines(csv, std::ios::binary);
    // The flush forces the header out now, so a folder that cannot be written to ends the run
    // before any race is ridden.
    if (!(lines << BalanceCsvHeader() << std::flush)) {
        std::fprintf(stderr, "powdermud balance: cannot write %s\n", csv.string().c_str());
        return 1;
    }
    // Sized in full before the threads start, so each thread can store into its own element
    // without a lock; growing the vector while they run would break that.
    std::vector<BalanceRow> rows(races.size());
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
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
            // Lives as long as its thread, so the join below also waits until the worker process
            // has ended.
            RaceWorker worker(request.worker);
            // The atomic increment gives each index to one thread only. A thread ends when it
            // draws an index past the last race, so next may finish above the number of races.
            for (size_t i; (i = next++) < races.size();) {
                rows[i] = worker.Ride(races[i]);
                // Taken after the ride, so races run side by side and only the file, the count and
                // the progress line are shared in turn.
                const std::lock_guard lock(progress);
                lines << BalanceCsvLine(rows[i]) << std::flush;
                Progress(++done, races.size(), elapsed());
            }
        });
    for (std::thread& w : workers) w.join();
    std::fputc('\n', stderr);
    lines.close();

    // The sorted copy is written beside the CSV and then renamed over it, so the lines in
    // finishing order stay in place until the complete file can replace them.
    const std::filesystem::path sorted = csv.string() + ".part";
    std::ofstream file(sorted, std::ios::binary);
    file << BalanceCsv(rows);
    // Closing flushes what is still buffered and marks the stream if that fails, so file is tested
    // only after it.
    file.close();
    std::error_code renamed;
    if (file) std::filesystem::rename(sorted, csv, renamed);
    if (!file || renamed) {
        std::fprintf(stderr, "powdermud balance: cannot write %s in the races' order; %s keeps them as they finished\n",
                     sorted.string().c_str(), csv.string().c_str());
        return 1;
    }
    // By now the CSV is in place, so a chart that fails costs the picture and the summary but not
    // the results.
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
