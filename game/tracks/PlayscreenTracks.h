#pragma once
#include <array>

#include <glm/glm.hpp>

#include "game/tracks/Track.h"

namespace pm::tracks {

// A place on a track and the heading there (degrees about Y, positive from +Z toward +X).
struct Pose {
    glm::vec3 position{0.0f};
    float headingDegrees = 0;
};

// Where the race of the 2D-camera flow puts its riders and its finish on each of its three tracks.
struct PlayscreenLayout {
    Pose playerStart;                // world position of the player's bike, on the road
    Pose finish;                     // the finish trigger's position (its parent at the origin)
    std::array<Pose, 9> riderGrid;   // the computer riders' starting places
};

inline constexpr int kPlayscreenTracks = 3;

// The placements of track `number` (1..3).
const PlayscreenLayout& PlayscreenPlacements(int number);

// Track `number` (1..3) in world coordinates, the same on every run: a closed road that passes the
// player's start, the finish and every grid place with their headings, its start line (distance 0)
// at the finish. The road is 30 m wide and level over the finish and the grid, and the player starts
// a few metres (track 1) or about 60 to 95 m (tracks 2 and 3) past the line, so a lap is nearly the
// whole loop of about 3.2 km. Its grid holds the player's place, then the nine riders', at the
// road's height (the riders' placements lie 0.8 to 0.9 m above it) with their distances along the lap.
// Throws std::out_of_range for another number.
Track PlayscreenTrack(int number);

}  // namespace pm::tracks
