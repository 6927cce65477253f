#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Time.h"

namespace pm::game {

// One frame of a race as the player's bike took it.
struct ReplayFrame {
    int64_t realMicros = 0;  // the frame's real time, as the engine took it
    std::uint8_t held = 0;   // the driving buttons held as they took their values (ReplayButton bits)
    std::uint8_t pressed = 0;  // the pause and resume presses of the frame (ReplayPress bits)
    // The frame's time scale: the pause, the result, the start's fast pace and whatever else set it (an
    // ad's reward, a result panel's buttons) all come down to it.
    float timeScale = 1;
    bool operator==(const ReplayFrame&) const = default;
};

enum class ReplayButton : std::uint8_t { Gas = 1, Brake = 2, Left = 4, Right = 8 };
enum class ReplayPress : std::uint8_t { Pause = 1, Resume = 2 };

// The physics world's checksum after frame `frame` (0-based) of the race.
struct ReplayCheck {
    int64_t frame = 0;
    std::uint64_t checksum = 0;
    bool operator==(const ReplayCheck&) const = default;
};

// A kept race: what it was (build, seed, level, bike and the state the race scene reads), the clocks
// as its first frame began, and what the player's bike was given frame by frame.
struct RaceReplay {
    std::string build;   // BuildId() of the game that rode it
    std::string mode;    // "dirt" or "snow"
    int level = 1;       // 1..12
    int bike = 1;        // 1..4
    std::uint64_t seed = 0;
    std::optional<int> laps;              // instead of the level's (a headless race's --laps)
    std::optional<double> autopilotSkill;  // the autopilot rode the player's bike, at this skill
    int quality = 0;        // the graphics quality level: it sets how many props stand by the road
    bool tutorial = false;  // the first race of the installation, with the hints over the buttons
    Time::Instant start;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheck> checks;  // in frame order
    bool operator==(const RaceReplay&) const = default;
};

// A replay file that cannot be played: the message says why (truncated, edited, another build, a bad
// line with its number).
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text: a header of named lines, a line per frame and per check, and last the checksum of
// everything before it.
std::string WriteReplay(const RaceReplay& replay);
// The checksum line's value for `content` (the text before the checksum line).
std::string ReplayContentChecksum(std::string_view content);
// Reads a replay file's text; one from a build other than `build` is refused. Throws ReplayError.
RaceReplay ReadReplay(std::string_view text, std::string_view build);

// The id of this build: a hash of the game's sources with the compiler and build type, made by the
// build (cmake/BuildId.cmake), so that a replay is played only by the build that recorded it.
const char* BuildId();

}  // namespace pm::game
