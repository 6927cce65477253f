#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/tracks/PlayscreenTracks.h"
#include "tests/game/tracks/TrackRules.h"

namespace pm::tracks {
namespace {

float Heading(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

float AngleBetween(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Where a place lies on the road: the nearest point of the centre line by brute force, and the road there.
struct OnRoad {
    CentreSample road;
    float lateral = 0;  // signed, right of the riding direction
};
OnRoad Locate(const Track& t, glm::vec3 place) {
    const glm::vec2 p{place.x, place.z};
    const size_t n = t.centreLine.size();
    float best = 1e30f, bestDistance = 0;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a{t.centreLine[i].position.x, t.centreLine[i].position.z};
        const glm::vec2 b{t.centreLine[(i + 1) % n].position.x, t.centreLine[(i + 1) % n].position.z};
        const float along = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        const float d = glm::distance(p, a + (b - a) * along);
        if (d < best) {
            best = d;
            bestDistance = t.centreLine[i].distance + along * glm::distance(a, b);
        }
    }
    OnRoad on;
    on.road = t.SampleAt(bestDistance);
    on.lateral = glm::dot(place - on.road.position, on.road.Right());
    return on;
}

constexpr float kRiderAbove = 0.8f;  // a rider's origin above the ground

void ExpectEveryPlaceOnTheRoadAtItsHeightAlongItsHeading(const Track& t, int n) {
    struct Place {
        std::string what;
        int rider;           // -1 the player, -2 the finish
        float above;         // of the place's y over the road
        float heightSlack;   // how far y may differ from that
        float edgeMargin;    // at least this far inside the road's edge
        float headingSlack;  // degrees between the place's heading and the road's
    };
    // The finish is a trigger around the line, not a thing on the road.
    std::vector<Place> places = {{"player's start", -1, 0, 0.02f, 5, 2}, {"finish", -2, 0.3f, 0.7f, 1, 2}};
    // The riders' heights in the table differ by a few centimetres where the road is flat.
    for (int rider = 0; rider < 9; ++rider) places.push_back({"rider " + std::to_string(rider), rider, kRiderAbove, 0.15f, 3, 12});
    const PlayscreenLayout& layout = PlayscreenPlacements(n);
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        const Pose& pose = place.rider == -1 ? layout.playerStart : place.rider == -2 ? layout.finish
                                                                                      : layout.riderGrid[static_cast<size_t>(place.rider)];
        const OnRoad on = Locate(t, pose.position);
        EXPECT_LT(std::abs(on.lateral), on.road.width * 0.5f - place.edgeMargin) << "off the road, or at its edge";
        EXPECT_NEAR(pose.position.y - place.above, t.RoadHeightAt(on.road.distance, on.lateral), place.heightSlack);
        // On the first track the back row stands level with the finish, whose heading the road
        // takes there, 10° left of the grid's: those riders turn onto the road as they start.
        const bool besideTheFinish = n == 1 && place.rider >= 5;
        EXPECT_LE(AngleBetween(Heading(on.road.forward), pose.headingDegrees),
                  place.headingSlack + (besideTheFinish ? 7.0f : 0.0f));
        EXPECT_EQ(on.road.banking, 0.0f) << "the grid and the finish lie on level road";
        if (place.rider >= -1) {
            EXPECT_GE(on.road.width, 29.0f) << "the grid needs a wide road";
        }
    }
}

void ExpectTheLapFromTheFinishRoundToIt(const Track& t, int n) {
    const PlayscreenLayout& layout = PlayscreenPlacements(n);
    const Gate& line = t.start.line;
    ASSERT_EQ(line.distance, 0.0f);
    const glm::vec3 toFinish = layout.finish.position - line.position;
    EXPECT_LT(std::abs(glm::dot(toFinish, line.forward)), 0.2f) << "the finish is on the start line";
    EXPECT_LT(std::abs(glm::dot(toFinish, t.centreLine.front().Right())), line.width * 0.5f - 1);
    // The player starts just past the line, so that a lap is nearly a full loop; the riders'
    // finish counts after 35 s, which the fastest of them must not reach in one lap.
    const float start = Locate(t, layout.playerStart.position).road.distance;
    EXPECT_GT(start, 3.0f);
    EXPECT_LT(start, 100.0f);
    EXPECT_GE(t.length, 2500.0f);
    EXPECT_LE(t.length, 3500.0f);
    EXPECT_GT((t.length - start) / (300 / 3.6f), 35.0f) << "a rider at 300 km/h";
    EXPECT_GT(t.waypoints.size(), 500u);

    // The track's own grid: the player's place, then the nine riders', on the road under them.
    ASSERT_EQ(t.grid.size(), 10u);
    for (size_t slot = 0; slot < t.grid.size(); ++slot) {
        const Pose& pose = slot == 0 ? layout.playerStart : layout.riderGrid[slot - 1];
        const GridSlot& g = t.grid[slot];
        EXPECT_EQ(g.position.x, pose.position.x) << "slot " << slot;
        EXPECT_EQ(g.position.z, pose.position.z) << "slot " << slot;
        EXPECT_NEAR(g.position.y, t.RoadHeightAt(g.distance, 0), 1e-3f) << "slot " << slot;
        EXPECT_EQ(g.yawDegrees, pose.headingDegrees) << "slot " << slot;
        EXPECT_NEAR(g.distance, Locate(t, pose.position).road.distance, 0.05f) << "slot " << slot;
    }
}

void ExpectHillsAndJumpsAwayFromTheStartAndTheFinish(const Track& t, int n) {
    const float start = Locate(t, PlayscreenPlacements(n).playerStart.position).road.distance;
    ASSERT_EQ(t.jumps.size(), static_cast<size_t>(t.params.jumps));
    for (const Jump& j : t.jumps) {
        EXPECT_GT(j.rampStart, start + 40) << "a jump by the grid";
        EXPECT_LT(j.landingEnd, t.length - 60) << "a jump before the finish";
    }
    float lowest = 1e30f, highest = -1e30f, steepestBank = 0;
    for (const CentreSample& s : t.centreLine) {
        lowest = std::min(lowest, s.position.y);
        highest = std::max(highest, s.position.y);
        steepestBank = std::max(steepestBank, std::abs(s.banking));
        const bool calm = s.distance < start + 10 || s.distance > t.length - 20;
        if (calm) {
            ASSERT_EQ(s.position.y, static_cast<float>(t.params.height)) << "at " << s.distance << " m";
        }
    }
    EXPECT_GT(highest - lowest, 3.0f) << "the lap has hills";
    EXPECT_GT(steepestBank, 0.05f) << "its bends are banked";
}

void ExpectTheSameTrackOnEveryRun(const Track& t, int n) {
    // The places are fixed in the world: a change of the generator that moves these tracks moves the
    // road out from under them. These are the tracks the checks here hold.
    const std::uint64_t expected[kPlayscreenTracks] = {0x1a6bf2979c717dc8ull, 0x2db8f402141ab5dfull, 0x16ff1cf1bed7b218ull};
    EXPECT_EQ(Checksum(t), expected[n - 1]) << std::hex << Checksum(t);
}

class PlayscreenTrackTest : public testing::TestWithParam<int> {};

// Each track built once, every check held against it (building the track is the test's cost).
TEST_P(PlayscreenTrackTest, HoldsItsPlacesAndEveryRule) {
    const int n = GetParam();
    const Track t = PlayscreenTrack(n);
    const struct {
        const char* what;
        void (*check)(const Track&, int);
    } checks[] = {
        {"every place lies on the road at its height along its heading", ExpectEveryPlaceOnTheRoadAtItsHeightAlongItsHeading},
        {"the lap runs from the finish round to it", ExpectTheLapFromTheFinishRoundToIt},
        {"hills and jumps keep away from the start and the finish", ExpectHillsAndJumpsAwayFromTheStartAndTheFinish},
        {"the same track on every run", ExpectTheSameTrackOnEveryRun},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.what);
        c.check(t, n);
    }
    SCOPED_TRACE("the generator's rules");
    ExpectEveryRule(t);
}

INSTANTIATE_TEST_SUITE_P(EachTrack, PlayscreenTrackTest, testing::Range(1, kPlayscreenTracks + 1));

TEST(PlayscreenTrackNumbers, OnlyOneToThreeExist) {
    for (int n : {0, 4, -1}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(PlayscreenPlacements(n), std::out_of_range);
        try {
            PlayscreenTrack(n);
            ADD_FAILURE() << "built";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "Playscreen track " + std::to_string(n) + " does not exist: tracks are 1..3");
        }
    }
}

}  // namespace
}  // namespace pm::tracks
