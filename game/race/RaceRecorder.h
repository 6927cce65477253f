#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "game/race/DrivingControls.h"
#include "game/race/RaceReplay.h"

namespace pm::game {

class GamePlayScript;

inline constexpr const char* kRecordKey = "race.record";

// Keeps the race as a replay: each frame's real time and time scale, the driving buttons as they take
// their values, and the pause and resume presses, with a check of the physics world every second. Every race
// is recorded; it is written to the data folder's replays/ when it ends (the scene is left or the game
// quits) if `race.record` is on or the player asked for it from the pause panel (Keep).
//
// In a playback (Play) it gives the buttons the recorded states instead of what any device holds,
// presses pause and resume where the recording did (for the panel; the host sets each frame's time
// and time scale from NextFrame), and holds the world to the recorded checks.
class RaceRecorder final : public Behaviour {
public:
    // Set in the scene: what the race is.
    DrivingControls controls;
    Ref<GamePlayScript> script;
    std::string mode;  // "dirt" or "snow"
    int level = 1;
    std::uint64_t seed = 0;
    int quality = 0;
    // Set by a headless race that rides another lap count than the level's.
    std::optional<int> laps;
    // Where the replay goes; empty: the data folder's replays/.
    std::filesystem::path folder;

    static constexpr int kCheckEvery = 60;  // frames between two checks of the world

    // The state `button` takes this frame, given that its devices hold it (`held`).
    bool Held(const Controller_bike_yul& button, bool held);
    // A pause or resume press: true when it is to be carried out (in a playback only the log's are).
    bool Press(ReplayPress press);
    // The player leaves the race (for the menus or a new race): the recording ends with this frame and
    // is written if it is to be kept. False in a playback, where the race is not left.
    bool Leave();

    // Keeps this race: written now, and again with the rest when the race ends. Returns where.
    std::filesystem::path Keep();
    // Writes the race so far; the file's path. Throws std::runtime_error naming the file.
    std::filesystem::path Save();

    // Plays `replay` back from the next frame; the scene must be built for its race. Its clocks are
    // taken now.
    void Play(RaceReplay replay);
    // The next frame in a playback, whose real time and time scale the host sets; nothing once the
    // log is played out.
    std::optional<ReplayFrame> NextFrame() const;
    // Where a playback went another way than the recording; empty while it holds.
    const std::string& Divergence() const { return divergence_; }
    // Checks of the world that held so far in a playback.
    int ChecksHeld() const { return checksHeld_; }
    const RaceReplay& Recording() const { return replay_; }

protected:
    void OnCreated() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroyed() override;
    void OnApplicationQuit() override;

private:
    // The current frame's place in the log (made in a recording), or null past a playback's end.
    ReplayFrame* Current();
    int64_t FrameIndex() const;
    int64_t Frames() const { return static_cast<int64_t>(replay_.frames.size()); }
    std::uint64_t WorldChecksum() const;
    // Written at the race's end when it is to be kept; an error is logged, the race stays in memory.
    void SaveIfKept();

    RaceReplay replay_;
    int64_t startFrame_ = 0;
    bool playing_ = false;
    bool keep_ = false;
    bool left_ = false;  // the player left the race: nothing more is recorded
    bool pressingFromLog_ = false;
    size_t nextCheck_ = 0;
    int checksHeld_ = 0;
    std::string divergence_;
    std::filesystem::path path_;
    int64_t savedFrames_ = -1;  // frames in the file last written
};

}  // namespace pm::game
