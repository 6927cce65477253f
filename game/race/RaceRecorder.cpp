/*
 * Logs a race frame by frame into one RaceReplay, or answers from such a log in a playback.
 * Current serves both modes: it maps the engine's frame count to a log entry, growing the log only
 * while recording, and Held, Press and Update mark or read that entry. LateUpdate stores world
 * checksums or compares them. OnCreated fills in what the race is before the first frame, and Play
 * replaces all of that with the loaded log.
 */
#include "game/race/RaceRecorder.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/race/GamePlayScript.h"
#include "game/race/RaceAutopilot.h"

namespace pm::game {

// Mode, level, seed and quality are copied once here, so they must be set before this runs. laps
// is different: Save reads it at each write.
void RaceRecorder::OnCreated() {
    Engine& engine = GetEngine();
    startFrame_ = engine.GetTime().FrameCount();
    replay_.build = BuildId();
    replay_.mode = mode;
    replay_.level = level;
    replay_.bike = GameManager::Instance().Bike;
    replay_.seed = seed;
    replay_.quality = quality;
    if (const Store* store = engine.FindService<Store>()) replay_.tutorial = store->GetInt(keys::kTutorial) == 0;
    replay_.start = engine.GetTime().Between();
    if (const Settings* settings = engine.FindService<Settings>()) {
        keep_ = settings->GetBool(kRecordKey);
        if (settings->GetBool(kAutopilotKey)) replay_.autopilotSkill = settings->GetFloat(kAutopilotSkillKey);
    }
}

// With startFrame_ at 100, the first frame counted after it is 101 and gets index 101 - 100 - 1 =
// 0.
int64_t RaceRecorder::FrameIndex() const {
    // A press between frames (the app sent to the background) belongs to the frame before it.
    return std::max<int64_t>(0, GetEngine().GetTime().FrameCount() - startFrame_ - 1);
}

ReplayFrame* RaceRecorder::Current() {
    const auto i = static_cast<size_t>(FrameIndex());
    // Entries are made on demand by whichever caller comes first in a frame. Should the log be
    // several entries short, each gap is filled with the current time values, so an entry's index
    // stays equal to its frame index.
    if (!playing_ && !left_)
        while (replay_.frames.size() <= i)
            replay_.frames.push_back({.realMicros = GetEngine().GetTime().RealDeltaMicros(),
                                      .timeScale = GetEngine().GetTime().TimeScale()});
    return i < replay_.frames.size() ? &replay_.frames[i] : nullptr;
}

bool RaceRecorder::Held(const Controller_bike_yul& button, bool held) {
    // The button is told by its address; one that is not gas, brake or left counts as right.
    const ReplayButton which = &button == controls.gas.Get()     ? ReplayButton::Gas
                               : &button == controls.brake.Get() ? ReplayButton::Brake
                               : &button == controls.left.Get()  ? ReplayButton::Left
                                                                 : ReplayButton::Right;
    const auto bit = static_cast<std::uint8_t>(which);
    ReplayFrame* frame = Current();
    if (playing_) return frame && (frame->held & bit) != 0;
    // Bits are only ever added, so a button asked about twice in a frame is logged as held if
    // either call said so.
    if (held && frame) frame->held |= bit;
    return held;
}

bool RaceRecorder::Press(ReplayPress press) {
    if (playing_) return pressingFromLog_;
    if (ReplayFrame* frame = Current()) frame->pressed |= static_cast<std::uint8_t>(press);
    return true;
}

bool RaceRecorder::Leave() {
    if (playing_) return false;
    // Must come before left_ is set, since Current makes no new entries after that.
    Current();  // this frame is the last
    left_ = true;
    SaveIfKept();
    return true;
}

void RaceRecorder::Update() {
    // In a recording this call alone makes sure the frame is logged, even when no button is asked
    // about.
    ReplayFrame* frame = Current();
    if (!playing_ || !frame) return;
    GamePlayScript* pauses = script.Get();
    if (!pauses) return;
    // Opens Press for the logged presses only; outside these calls a playback refuses pause and
    // resume.
    pressingFromLog_ = true;
    if (frame->pressed & static_cast<std::uint8_t>(ReplayPress::Pause)) pauses->BtnPause();
    if (frame->pressed & static_cast<std::uint8_t>(ReplayPress::Resume)) pauses->BtnResume();
    pressingFromLog_ = false;
}

std::uint64_t RaceRecorder::WorldChecksum() const {
    PhysicsSystem* physics = GetEngine().FindService<PhysicsSystem>();
    // Without a physics system a recording and its playback both get 0, so their checks agree.
    return physics ? physics->ActiveWorld().Checksum() : 0;
}

void RaceRecorder::LateUpdate() {
    const int64_t i = FrameIndex();
    if (!playing_) {
        // With 60 frames between checks, the first falls after frame 59 and the next after frame
        // 119.
        if (!left_ && (i + 1) % kCheckEvery == 0) replay_.checks.push_back({.frame = i, .checksum = WorldChecksum()});
        return;
    }
    const std::vector<ReplayCheck>& checks = replay_.checks;
    // Checks are taken in order, each on its own frame, so nextCheck_ only moves forward.
    if (nextCheck_ >= checks.size() || checks[nextCheck_].frame != i) return;
    const std::uint64_t now = WorldChecksum();
    if (now == checks[nextCheck_].checksum)
        ++checksHeld_;
    else if (divergence_.empty())  // the first place it went another way
        divergence_ = fmt::format("after frame {} the world's checksum is {:016x}; the recording had {:016x}", i, now,
                                  checks[nextCheck_].checksum);
    ++nextCheck_;
}

void RaceRecorder::Play(RaceReplay replay) {
    replay_ = std::move(replay);
    playing_ = true;
    keep_ = false;
    nextCheck_ = 0;
    checksHeld_ = 0;
    divergence_.clear();
    Time& time = GetEngine().GetTime();
    time.ResumeAt(replay_.start, GetEngine().GetClock().NowMicros());
    // Rebases the index, so that the next frame counted is entry 0 of the log.
    startFrame_ = time.FrameCount();
}

std::optional<ReplayFrame> RaceRecorder::NextFrame() const {
    // Has no - 1, unlike FrameIndex, because it is asked before the frame is counted: right after
    // Play it gives entry 0, the one FrameIndex names once that frame runs.
    const auto next = static_cast<size_t>(GetEngine().GetTime().FrameCount() - startFrame_);
    if (!playing_ || next >= replay_.frames.size()) return std::nullopt;
    return replay_.frames[next];
}

std::filesystem::path RaceRecorder::Keep() {
    keep_ = true;
    return Save();
}

std::filesystem::path RaceRecorder::Save() {
    // The path is chosen at the first save and kept, so a later save of the same race replaces its
    // earlier file.
    if (path_.empty()) {
        const Application* app = GetEngine().FindService<Application>();
        const std::filesystem::path into =
            !folder.empty() ? folder : (app ? app->PersistentDataPath() : std::filesystem::path(".")) / "replays";
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const std::string stem = fmt::format("{}-level{:02}-{:%Y%m%d-%H%M%S}-{:016x}", mode, level, now, seed);
        path_ = into / (stem + ".pmreplay");
        // A race of the same seed kept in the same second (a restart, a scripted run) keeps its own file.
        for (int n = 2; std::filesystem::exists(path_); ++n) path_ = into / fmt::format("{}-{}.pmreplay", stem, n);
    }
    replay_.laps = laps;
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (error) throw std::runtime_error(fmt::format("cannot make the replay folder {}: {}", path_.parent_path().string(), error.message()));
    // Written beside it and then moved over it, so that a failed write never leaves half a replay.
    std::filesystem::path partial = path_;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << WriteReplay(replay_);
        // Closed before the test, so that an error while flushing the last bytes is caught too.
        out.close();
        if (!out) throw std::runtime_error(fmt::format("cannot write the replay {}", partial.string()));
    }
    std::filesystem::rename(partial, path_, error);
    if (error) throw std::runtime_error(fmt::format("cannot write the replay {}: {}", path_.string(), error.message()));
    // Set only after the rename, so a failed save still counts as unsaved and SaveIfKept tries
    // again.
    savedFrames_ = Frames();
    Log::Info(fmt::format("Replay saved: {}", path_.string()));
    return path_;
}

void RaceRecorder::SaveIfKept() {
    // An unchanged frame count means the file is already complete, so quitting and then being
    // destroyed writes it once. The initial -1 matches no count, so even an empty log gets
    // written.
    if (!keep_ || playing_ || savedFrames_ == Frames()) return;
    try {
        Save();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void RaceRecorder::OnDestroyed() { SaveIfKept(); }
void RaceRecorder::OnApplicationQuit() { SaveIfKept(); }

}  // namespace pm::game
