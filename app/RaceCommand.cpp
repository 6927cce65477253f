#include "app/RaceCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/race/CrashRecovery.h"
#include "game/race/Game_Controller.h"
#include "game/race/PlayerBehaviour.h"
#include "game/race/RaceAutopilot.h"
#include "game/race/RaceRecorder.h"
#include "game/race/RaceSeed.h"
#include "game/race/RacingGameplay.h"
#include "game/world/World.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::app {
namespace {

// A race that has not ended by then never will: a rider stuck for good, or a field that cannot finish.
constexpr double kMaxRaceSeconds = 900;
// After the player's finish the result stands; the field gets this long to come in behind.
constexpr double kRideInSeconds = 60;
constexpr int kMaxLaps = 99;

// A whole number that CLI11's own conversion would wrap ("-1" as a huge seed) is refused instead.
CLI::Validator WholeNumber(std::uint64_t low, std::uint64_t high, const char* what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::uint64_t n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && end == text.data() + text.size() && n >= low && n <= high) return "";
            return fmt::format("{} from {} to {} is expected, not \"{}\"", what, low, high, text);
        },
        "N");
}

// A temporary data folder of the race's own, gone with the race.
class RaceFolder {
public:
    RaceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "powdermud-race-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder for the race in " + pattern);
        path_ = pattern;
    }
    ~RaceFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RaceFolder(const RaceFolder&) = delete;
    RaceFolder& operator=(const RaceFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What the run keeps of one rider as the frames go by.
struct Tracked {
    Ref<game::PlayerBehaviour> rider;
    Ref<racepos::RacePosition> position;
    Ref<racepos::RaceLap> lap;
    Ref<bike::BikePhysics> playerBike;
    Ref<vehicle::VehicleController> computerBike;
    Ref<vehicle::ComputerDriver> driver;
    Ref<game::CrashRecovery> recovery;  // the player's
    RiderResult result;
    int backOffs = 0;
    int lapsSeen = 0;
    double lapStart = 0;
    double bestProgress = 0, gainedAt = 0;  // the furthest it got, and when it last got kStuckProgress on
    bool down = false;
    bool backingOff = false;
};

const bike::BikeState* StateOf(const Tracked& t) {
    if (auto* b = t.playerBike.Get()) return &b->State();
    if (auto* c = t.computerBike.Get()) return &c->Bike().State();
    return nullptr;
}

std::string Clock(double seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    return fmt::format("{}:{:05.2f}", minutes, seconds - minutes * 60);
}

std::string Ordinal(int n) {
    const int tens = n % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return fmt::format("{}{}", n, suffix);
}

}  // namespace

CLI::App& AddRaceCommand(CLI::App& cli, RaceRequest& request) {
    CLI::App& race = *cli.add_subcommand("race", "Ride one race headless with the autopilot and print its report");
    race.add_option("--mode", request.mode, "dirt or snow")->required()->check(CLI::IsMember({"dirt", "snow"}));
    race.add_option("--level", request.level, "The level, 1 to 12")->required()->check(WholeNumber(1, 12, "a level"));
    race.add_option("--bike", request.bike, "The garage bike, 1 to 4")->required()->check(WholeNumber(1, 4, "a bike"));
    race.add_option("--seed", request.seed, "The race's seed: every random draw follows from it")
        ->required()
        ->check(WholeNumber(0, UINT64_MAX, "a seed"));
    const CLI::Validator unit(
        [](std::string& text) -> std::string {
            double x = NAN;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
            if (ec == std::errc() && end == text.data() + text.size() && x >= 0 && x <= 1) return "";
            return "a skill from 0 to 1 is expected, not \"" + text + "\"";
        },
        "X");
    race.add_option("--skill", request.skill, "The autopilot's skill, 0 to 1")->required()->check(unit);
    race.add_option("--laps", request.laps, "Laps instead of the level's")->check(WholeNumber(1, kMaxLaps, "a lap count"));
    race.add_flag("--json", request.json, "The report as one JSON object");
    return race;
}

bool WinsLevel(int place) { return place == 1; }

int PlaceIn(const std::vector<std::string>& finishingOrder, const std::string& rider) {
    const auto at = std::find(finishingOrder.begin(), finishingOrder.end(), rider);
    return at == finishingOrder.end() ? 0 : static_cast<int>(at - finishingOrder.begin()) + 1;
}

namespace {

// One ride: the autopilot's, recorded, or the playback of `playback`.
RaceReport Ride(const RaceRequest& request, const game::RaceReplay* playback, const ReplayView& view) {
    const bool dirt = request.mode == "dirt";
    RaceFolder folder;
    auto& gm = game::GameManager::Instance();
    gm.Mode = dirt ? 1 : 2;
    gm.Bike = request.bike;
    game::SeedRace(request.seed);

    game::WorldOptions options;
    options.dataFolder = folder.Path();
    options.screen = view.screen;
    options.steppedClock = true;
    // The command line's first, so that the race's own win: a fixed device, so that the scene's content
    // does not follow the machine the race runs on.
    options.settings = request.settings;
    options.settings.insert(options.settings.end(),
                            {fmt::format("race.autopilot={}", request.autopilot),
                             fmt::format("race.autopilot_skill={}", request.skill), "device.memory_mb=4096",
                             "consent.region=other"});
    const bool tutorial = playback && playback->tutorial;
    options.beforeServices = [&request, dirt, tutorial](Store& store) {
        store.Set(dirt ? game::keys::kLevelConditions : game::keys::kLevelConditionsSnow, request.level);
        // Not the first race of an installation (unless the replayed one was): no hints over the buttons.
        store.Set(game::keys::kTutorial, tutorial ? 0 : 1);
    };
    const auto wallStart = std::chrono::steady_clock::now();
    game::World world(std::move(options));
    const bool keep = !playback && world.GetSettings().GetBool(game::kRecordKey);
    Engine& engine = world.GetEngine();
    if (playback && !world.GetApplication().SetQualityLevel(playback->quality))
        throw std::runtime_error(fmt::format("the replay's quality level {} cannot be set", playback->quality));
    const char* scene = dirt ? "GameplayDirt" : "GameplaySnow";
    if (!engine.LoadSceneNow(scene)) throw std::runtime_error(fmt::format("the race scene \"{}\" does not load", scene));
    game::RaceRecorder* recorder = engine.FindComponent<game::RaceRecorder>();
    if (!recorder) throw std::runtime_error(fmt::format("the race scene \"{}\" has no race recorder", scene));
    if (playback) {
        recorder->Play(*playback);
    } else {
        recorder->laps = request.laps;
        recorder->folder = request.dataFolder / "replays";
    }
    if (view.afterLoad) view.afterLoad(world);
    // A frame: 1/60 s on, or the replay's next frame on its time and time scale; false once the replay
    // is played out, went another way or the view is closed.
    const auto frame = [&] {
        if (!playback) {
            world.Frame();
            return true;
        }
        // Past the first place it went another way, the rest is no replay of anything.
        const std::optional<game::ReplayFrame> next = recorder->NextFrame();
        if (!next || !recorder->Divergence().empty()) return false;
        if (view.beforeFrame && !view.beforeFrame(world, next->realMicros)) return false;
        engine.GetTime().SetTimeScale(next->timeScale);
        world.SteppedClock()->Advance(next->realMicros);
        engine.Frame();
        return true;
    };
    const double simulatedStart = engine.GetTime().GameTime();
    frame();  // the scene-start hooks: the level's riders and laps are set now
    const double startupSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::vector<Tracked> field;
    for (game::PlayerBehaviour* rider : engine.FindComponents<game::PlayerBehaviour>()) {
        Object& o = rider->GetObject();
        Tracked t{.rider = rider,
                  .position = o.GetComponent<racepos::RacePosition>(),
                  .lap = o.GetComponent<racepos::RaceLap>(),
                  .playerBike = o.GetComponent<bike::BikePhysics>(),
                  .computerBike = o.GetComponent<vehicle::VehicleController>(),
                  .driver = o.GetComponent<vehicle::ComputerDriver>(),
                  .recovery = o.GetComponent<game::CrashRecovery>(),
                  .result = {}};
        t.result.name = rider->playerName;
        t.result.player = o.Tag() == "Player";
        if (request.laps)
            if (auto* lap = t.lap.Get()) lap->lastLap = *request.laps;
        field.push_back(std::move(t));
    }
    const auto player = std::find_if(field.begin(), field.end(), [](const Tracked& t) { return t.result.player; });
    if (player == field.end() || !player->lap) throw std::runtime_error(fmt::format("the race scene \"{}\" has no player", scene));
    if (request.laps)
        if (auto* counter = engine.FindComponent<game::RacingGameplay>()) counter->totalLaps = *request.laps;
    // The go: the start sequence hands the computer riders' bikes to their drivers.
    const auto off = [&] {
        return std::none_of(field.begin(), field.end(), [](const Tracked& t) { return t.computerBike && t.computerBike->canControl; });
    };
    bool running = true;
    while (running && off() && engine.GetTime().GameTime() - simulatedStart < kMaxRaceSeconds) running = frame();
    const double go = engine.GetTime().GameTime();
    // On the driving controls, which the start shows only at the go.
    const game::RaceAutopilot* autopilot = engine.FindComponent<game::RaceAutopilot>();
    for (Tracked& t : field) {
        t.lapStart = t.gainedAt = go;
        t.bestProgress = t.position ? t.position->Progress() : 0;
    }

    const auto allFinished = [&] {
        return std::all_of(field.begin(), field.end(), [](const Tracked& t) { return t.lap && t.lap->hasFinished; });
    };
    // Frames of 1/60 s of real time: a race whose game time stands still for good (a result the
    // race position knows nothing of, a fall into a fail zone) ends after as many as 900 s of race.
    constexpr long kMaxFrames = static_cast<long>(kMaxRaceSeconds * 60);
    for (long frames = 0; running && frames < kMaxFrames; ++frames) {
        if (!frame()) break;
        const double now = engine.GetTime().GameTime();
        for (Tracked& t : field) {
            if (const bike::BikeState* state = StateOf(t)) {
                t.result.topSpeed = std::max(t.result.topSpeed, static_cast<double>(state->speed));
                if (state->fallen && !t.down) ++t.result.falls;
                t.down = state->fallen;
            }
            if (const auto* d = t.driver.Get(); d && d->Brain()) t.result.putBacks = d->Brain()->PutBacks();
            // The autopilot backs the player's bike off where a computer rider would be put back.
            if (t.result.player && autopilot) {
                if (autopilot->BackingOff() && !t.backingOff) ++t.backOffs;
                t.backingOff = autopilot->BackingOff();
            }
            if (const auto* r = t.recovery.Get()) t.result.putBacks = t.backOffs + r->PutBacks();
            if (const auto* p = t.position.Get(); p && p->LapsCompleted() > t.lapsSeen) {
                t.lapsSeen = p->LapsCompleted();
                t.result.laps.push_back(now - t.lapStart);
                t.lapStart = now;
            }
            // A computer rider the rules have stopped (its driver gone) is out of the race, not stuck.
            const bool racing = !t.result.finished && (t.result.player || t.driver);
            if (const auto* p = t.position.Get(); p && racing) {
                if (p->Progress() >= t.bestProgress + kStuckProgress) {
                    t.bestProgress = p->Progress();
                    t.gainedAt = now;
                }
                t.result.longestStuck = std::max(t.result.longestStuck, now - t.gainedAt);
            }
            if (const auto* lap = t.lap.Get(); lap && lap->hasFinished && !t.result.finished) {
                t.result.finished = true;
                t.result.time = now - go;
            }
        }
        // A lost race stops the game's time (a finish behind, or a fall into a fail zone before the
        // line): nothing moves after that. A won one lets the field ride in.
        const bool decided = player->result.finished || game::GameManager::Instance().gameover;
        const bool resultStopsTime = decided && engine.GetTime().TimeScale() == 0;
        const bool fieldHadItsTime = player->result.finished && now - go - player->result.time >= kRideInSeconds;
        if (allFinished() || resultStopsTime || fieldHadItsTime || now - go >= kMaxRaceSeconds) break;
    }

    RaceReport report;
    report.request = request;
    report.laps = player->lap->lastLap;
    const std::vector<std::string> order =
        game::Game_Controller::Static ? game::Game_Controller::Static->racePositionNames : std::vector<std::string>{};
    for (Tracked& t : field) t.result.place = PlaceIn(order, t.result.name);
    // Finishers by their place, then the rest by how far they got.
    std::stable_sort(field.begin(), field.end(), [](const Tracked& a, const Tracked& b) {
        if (a.result.finished != b.result.finished) return a.result.finished;
        if (a.result.finished) return a.result.place < b.result.place;
        const double pa = a.position ? a.position->Progress() : 0, pb = b.position ? b.position->Progress() : 0;
        return pa > pb;
    });
    for (size_t i = 0; i < field.size(); ++i) {
        if (!field[i].result.finished) field[i].result.place = static_cast<int>(i) + 1;
        report.riders.push_back(field[i].result);
    }
    const auto you = std::find_if(report.riders.begin(), report.riders.end(), [](const RiderResult& r) { return r.player; });
    report.playerPlace = you->finished ? you->place : 0;
    report.winsLevel = WinsLevel(report.playerPlace);
    report.raceSeconds = engine.GetTime().GameTime() - go;
    report.simulatedSeconds = engine.GetTime().GameTime() - simulatedStart;
    report.checksum = engine.Service<PhysicsSystem>()->ActiveWorld().Checksum();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    report.startupSeconds = startupSeconds;
    report.realtimeFactor = report.wallSeconds > 0 ? report.simulatedSeconds / report.wallSeconds : 0;
    report.replay = recorder->Recording();
    report.checksHeld = recorder->ChecksHeld();
    report.divergence = recorder->Divergence();
    if (keep) report.keptAs = recorder->Keep();
    return report;
}

// A process that rides many races (a balance worker, the soak) frees each race's world as the next
// one's grows, the level's track among them: the freed pages go back to the system after each race, so
// the process's resident memory stays what the next race uses instead of creeping with the heap's gaps.
RaceReport RideAndHandBack(const RaceRequest& request, const game::RaceReplay* playback, const ReplayView& view) {
    RaceReport report = Ride(request, playback, view);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return report;
}

}  // namespace

RaceReport RideRace(const RaceRequest& request) { return RideAndHandBack(request, nullptr, {}); }

RaceReport ReplayRace(const game::RaceReplay& replay, const ReplayView& view) {
    const RaceRequest request{.mode = replay.mode,
                              .level = replay.level,
                              .bike = replay.bike,
                              .seed = replay.seed,
                              .skill = replay.autopilotSkill.value_or(0),
                              .autopilot = replay.autopilotSkill.has_value(),
                              .laps = replay.laps};
    return RideAndHandBack(request, &replay, view);
}

std::string ReportText(const RaceReport& report) {
    const RaceRequest& r = report.request;
    const std::string rider = r.autopilot ? fmt::format("autopilot skill {:.2f}", r.skill) : "ridden by hand";
    std::string out = fmt::format("Race: {} level {}, bike {}, seed {}, {}, {} laps\n\n", r.mode, r.level, r.bike,
                                  r.seed, rider, report.laps);
    out += fmt::format("{:<6}{:<16}{:>10}  {:<30}{:>9}{:>7}{:>11}{:>9}\n", "Place", "Rider", "Time", "Laps", "Top km/h",
                       "Falls", "Put-backs", "Stuck s");
    for (const RiderResult& rider : report.riders) {
        std::string laps;
        for (double lap : rider.laps) laps += fmt::format("{:.2f} ", lap);
        const std::string name = rider.player ? rider.name + " (player)" : rider.name;
        out += fmt::format("{:<6}{:<16}{:>10}  {:<30}{:>9.1f}{:>7}{:>11}{:>9.1f}\n", rider.place, name,
                           rider.finished ? Clock(rider.time) : "-", laps, rider.topSpeed, rider.falls, rider.putBacks,
                           rider.longestStuck);
    }
    if (report.playerPlace == 0)
        out += "\nThe player did not finish: the level is not won.\n";
    else
        out += fmt::format("\nThe player finished {}: the level is {} (only first place wins).\n",
                           Ordinal(report.playerPlace), report.winsLevel ? "won" : "lost");
    out += fmt::format(
        "{:.1f} s of race ({:.1f} s simulated) in {:.2f} s ({:.2f} s of it starting): {:.0f}x real time. Checksum {:016x}.\n",
        report.raceSeconds, report.simulatedSeconds, report.wallSeconds, report.startupSeconds, report.realtimeFactor,
        report.checksum);
    return out;
}

nlohmann::json ReportJson(const RaceReport& report) {
    const RaceRequest& r = report.request;
    nlohmann::json riders = nlohmann::json::array();
    for (const RiderResult& rider : report.riders)
        riders.push_back({{"name", rider.name},
                          {"player", rider.player},
                          {"place", rider.place},
                          {"finished", rider.finished},
                          {"time", rider.finished ? nlohmann::json(rider.time) : nlohmann::json()},
                          {"lap_times", rider.laps},
                          {"top_speed_kmh", rider.topSpeed},
                          {"falls", rider.falls},
                          {"put_backs", rider.putBacks},
                          {"longest_stuck_s", rider.longestStuck}});
    return {{"mode", r.mode},
            {"level", r.level},
            {"bike", r.bike},
            {"seed", r.seed},
            {"skill", r.autopilot ? nlohmann::json(r.skill) : nlohmann::json()},
            {"laps", report.laps},
            {"riders", riders},
            {"player_place", report.playerPlace},
            {"wins_level", report.winsLevel},
            {"race_seconds", report.raceSeconds},
            {"simulated_seconds", report.simulatedSeconds},
            {"wall_seconds", report.wallSeconds},
            {"startup_seconds", report.startupSeconds},
            {"realtime_factor", report.realtimeFactor},
            {"checksum", fmt::format("{:016x}", report.checksum)}};
}

int RunRaceCommand(const RaceRequest& request) {
    try {
        const RaceReport report = RideRace(request);
        const std::string text = request.json ? ReportJson(report).dump() + "\n" : ReportText(report);
        std::fputs(text.c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "powdermud race: %s\n", e.what());
        return 1;
    }
}

CLI::App& AddRaceWorkerCommand(CLI::App& cli) {
    return *cli.add_subcommand("race-worker",
                               "Ride races named one a line on standard input (race's options), answering each with its "
                               "JSON report on a line (the balance report's workers)");
}

int RunRaceWorker(std::FILE* in, std::FILE* out) {
    char* line = nullptr;
    size_t capacity = 0;
    for (ssize_t length; (length = getline(&line, &capacity, in)) >= 0;) {
        std::vector<std::string> args;
        std::istringstream words(std::string(line, static_cast<size_t>(length)));
        for (std::string word; words >> word;) args.push_back(std::move(word));
        nlohmann::json answer;
        RaceRequest request;
        CLI::App cli;
        AddRaceCommand(cli, request);
        args.insert(args.begin(), "race");
        std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
        try {
            cli.parse(args);
            answer = ReportJson(RideRace(request));
        } catch (const CLI::ParseError& e) {
            answer = {{"error", fmt::format("not a race: {}", e.what())}};
        } catch (const std::exception& e) {
            answer = {{"error", e.what()}};
        }
        std::fputs((answer.dump() + "\n").c_str(), out);
        std::fflush(out);
    }
    std::free(line);
    return 0;
}

}  // namespace pm::app
