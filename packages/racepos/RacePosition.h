#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "packages/racepos/RaceTrack.h"

namespace pm::racepos {

// A rider's place in the race: how far along the track it is, its laps and its race position. Its
// track updates it in every fixed step from the position of its object, walking the centre line from
// where the rider was last (a rider more than a road width off the line is looked for along all of it).
//
// Progress is laps completed × track length + distance since the line. A starter on the grid behind
// the line has completed no lap and is minus its distance to the line: crossing the line at the start
// begins lap 1 and counts nothing. A lap counts when the rider crosses the line forward having passed
// every checkpoint of the track in order since it last crossed it; riding back over a checkpoint
// takes that pass back, riding back over the line and forward again counts nothing, and a lap whose
// checkpoints were not all passed is lost: progress falls back by a lap.
class RacePosition final : public Behaviour {
public:
    // The track to ride on; when empty at scene start, the scene's race track.
    Ref<RaceTrack> track;

    // 0 for the leader; frozen once the rider finishes.
    int racePosition = 0;

    double Progress() const { return progress_; }
    int LapsCompleted() const { return lapsCompleted_; }
    // Checkpoints passed in order since the line (equal to their count when the lap may end).
    int CheckpointsPassed() const { return nextCheckpoint_; }
    // Distance along the centre line, in [0, track length).
    float Distance() const { return distance_; }
    // Where along the centre line a rider put back here must stand so that the lap stays as it is:
    // its own distance, or kPutBackBeforeCheckpoint before a checkpoint of this lap it is past without
    // having passed it (it went round it off the road), since the lap would be lost at the line. From
    // there, back until the next kRunUp metres climb nowhere steeper than kMaxStartGrade (over
    // kGradeSpan): a jump's take-off is ridden at speed, and a bike set down on it, or at its foot,
    // slides back down on snow. Never back over the line.
    float PutBackDistance() const;
    // Placed on the track: it had a position since it joined.
    bool OnTrack() const { return placed_; }
    // True while the rider has moved more than kWrongWayDegrees from the track's direction for over
    // kWrongWaySeconds; off as soon as it does not.
    bool WrongWay() const { return wrongWay_; }

    // A checkpoint trigger reports that the rider entered checkpoint `index` (0 first): it counts when
    // the checkpoints before it are passed. An index the track does not have is an error log line.
    void OnCheckpoint(int index);

    static constexpr float kWrongWayDegrees = 120.0f;
    static constexpr float kWrongWaySeconds = 1.0f;
    // Slower than this (m/s) a rider has no direction worth judging: standing still is not the wrong way.
    static constexpr float kWrongWayMinSpeed = 1.0f;
    static constexpr float kPutBackBeforeCheckpoint = 3.0f;  // m
    static constexpr float kMaxStartGrade = 0.1f;
    static constexpr float kGradeSpan = 5.0f;  // m
    static constexpr float kRunUp = 25.0f;     // m

protected:
    void OnSceneStart() override;

private:
    friend class RaceTrack;
    friend class RaceLap;

    // One step of following the rider from its object's position; `dt` is the step's seconds. Returns
    // the fraction of the step's motion at which it completed its last lap, or a negative number.
    double Follow(RaceTrack& on, float dt, std::vector<RaceTrack::GatePass>& passes);
    void Place(const RaceTrack& on, glm::vec3 position);
    // The rider's segment and distance along the line, from where it was last.
    void Locate(const RaceTrack& on, glm::vec3 position);
    // The wrong-way signal, from the step's motion.
    void JudgeHeading(glm::vec3 step, float dt, glm::vec3 trackDirection);
    // The line at `crossing` (laps of track length from the first) was crossed forward for the first
    // time. True when that completed the rider's last lap.
    bool CrossedLine(const RaceTrack& on, int crossing);
    void PassGate(const RaceTrack::GatePass& pass);

    bool placed_ = false;
    bool badPositionReported_ = false;
    glm::vec3 lastPosition_{0.0f};
    size_t segment_ = 0;
    float distance_ = 0;
    int wraps_ = 0;     // net forward passes over the centre line's first point since placing
    int nextLine_ = 0;  // the next crossing of the line to count, 0 being the start
    int lapsCompleted_ = 0;
    int nextCheckpoint_ = 0;
    double progress_ = 0;
    bool searchedAway_ = false;  // off the road, and the whole line searched from searchedAt_
    glm::vec3 searchedAt_{0.0f};
    float wrongWayFor_ = 0;
    bool wrongWay_ = false;
    int finishOrder_ = -1;
    Ref<RaceLap> lap_;
};

}  // namespace pm::racepos
