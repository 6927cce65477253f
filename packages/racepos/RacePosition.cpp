/*
 * Follows a rider along the centre line and turns its motion into laps, checkpoints, progress and
 * a wrong-way signal. Follow handles one step: the first finite position only places the rider;
 * later ones are located on the line, then the step's gates and line crossings are replayed in
 * order and the heading is judged. Crossings are found on an unwrapped distance, wraps_ times the
 * track length plus distance_, compared with nextLine_. Gates and OnCheckpoint advance the same
 * nextCheckpoint_.
 */
#include "packages/racepos/RacePosition.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "packages/racepos/RaceLap.h"

namespace pm::racepos {

namespace {
bool Finite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

void RacePosition::OnSceneStart() {
    if (!track) track = GetEngine().FindComponent<RaceTrack>();
    if (RaceTrack* on = track.Get())
        on->Join(*this);
    else
        Log::Error(fmt::format("racepos: rider \"{}\" has no race track: set its track, or add a RaceTrack to its scene",
                               GetObject().Name()));
}

void RacePosition::OnCheckpoint(int index) {
    const RaceTrack* on = track.Get();
    // With no track the count is 0, so every index is refused.
    const int count = on ? on->CheckpointCount() : 0;
    if (index < 0 || index >= count) {
        Log::Error(fmt::format("racepos: rider \"{}\" entered checkpoint {}, but its track has {} (0 to {})",
                               GetObject().Name(), index, count, count - 1));
        return;
    }
    // Only the checkpoint due next counts; entering one again or out of turn changes nothing.
    if (nextCheckpoint_ == index) ++nextCheckpoint_;
}

float RacePosition::PutBackDistance() const {
    const RaceTrack* on = track.Get();
    if (!on) return distance_;
    const std::vector<float>& checkpoints = on->CheckpointDistances();
    const size_t next = static_cast<size_t>(nextCheckpoint_);
    const TrackPath& line = on->Path();
    // Negative on the grid: on a 1000 m track a starter at distance 980 is at -20. Comparing
    // distance_ instead would make a checkpoint at 300 look missed.
    const double intoLap = progress_ - static_cast<double>(lapsCompleted_) * line.Length();
    float distance = distance_;
    if (next < checkpoints.size() && intoLap >= checkpoints[next])
        distance = std::max(0.0f, checkpoints[next] - kPutBackBeforeCheckpoint);
    // Looks at 25 points a metre apart and calls the run-up steep if the line rises more than 0.5
    // m over the 5 m after one of them. The loop below backs off a metre at a time and stops at 0,
    // steep or not.
    constexpr float kStep = 1.0f;
    const auto steepAhead = [&](float from) {
        for (float at = from; at < from + kRunUp; at += kStep)
            if (line.PointAt(at + kGradeSpan).y - line.PointAt(at).y > kMaxStartGrade * kGradeSpan) return true;
        return false;
    };
    while (distance > 0 && steepAhead(distance)) distance = std::max(0.0f, distance - kStep);
    return distance;
}

void RacePosition::Place(const RaceTrack& on, glm::vec3 position) {
    const TrackPath& path = on.Path();
    const TrackPath::Projection at = path.ProjectNearest(position);
    segment_ = at.segment;
    distance_ = at.distance;
    // A rider in the second half of the lap is behind the line, on the grid: the line is ahead of it.
    wraps_ = distance_ >= path.Length() * 0.5f ? -1 : 0;
    progress_ = wraps_ * static_cast<double>(path.Length()) + distance_;
    // A rider placed past the line has the start behind it. On a 1000 m track one at 980 has
    // progress -20 and awaits crossing 0; one at 10 awaits crossing 1.
    nextLine_ = progress_ < 0 ? 0 : 1;
    lastPosition_ = position;
    placed_ = true;
}

double RacePosition::Follow(RaceTrack& on, float dt, std::vector<RaceTrack::GatePass>& passes) {
    const glm::vec3 position = GetTransform().Position();
    if (!Finite(position)) {
        if (!badPositionReported_)
            Log::Error(fmt::format("racepos: rider \"{}\" is at ({}, {}, {}), not a finite position; its place in the "
                                   "race is held until it has one",
                                   GetObject().Name(), position.x, position.y, position.z));
        // One log line per spell of bad positions; a finite one rearms it.
        badPositionReported_ = true;
        return -1;
    }
    badPositionReported_ = false;
    if (!placed_) {
        Place(on, position);
        return -1;
    }

    const double length = on.Path().Length();
    // Taken before Locate, which overwrites wraps_ and distance_.
    const double before = wraps_ * length + distance_;
    Locate(on, position);
    const double after = wraps_ * length + distance_;

    // Gates and line crossings in the order the rider met them during the step.
    if (on.checkpointGates) on.PassedGates(lastPosition_, position, passes);
    size_t next = 0;
    double finishedAt = -1;
    while (after >= nextLine_ * length) {
        // From 990 to 1005 on a 1000 m track the line is met at 0.67 of the step: a gate at 0.5
        // still counts for the old lap, one at 0.8 for the new. The previous step ended short of
        // nextLine_, so the divisor is above 0.
        const double fraction = (nextLine_ * length - before) / (after - before);
        for (; next < passes.size() && passes[next].fraction <= fraction; ++next) PassGate(passes[next]);
        // CrossedLine stands first in the test so that it runs for every crossing, even after a
        // finish was found.
        if (CrossedLine(on, nextLine_++) && finishedAt < 0) finishedAt = fraction;
    }
    for (; next < passes.size(); ++next) PassGate(passes[next]);
    const int lapStart = std::max(nextLine_ - 1, 0);
    // Counts only completed laps: at 2010 m of a 1000 m track with one lap lost, progress is 1010.
    progress_ = lapsCompleted_ * length + (after - lapStart * length);

    JudgeHeading(position - lastPosition_, dt, on.Path().SegmentDirection(segment_));
    lastPosition_ = position;
    return finishedAt;
}

void RacePosition::Locate(const RaceTrack& on, glm::vec3 position) {
    const TrackPath& path = on.Path();
    TrackPath::Projection at = path.ProjectFrom(position, segment_);
    // More than a road width off the line, the walk may be stuck on a stretch the rider has left (it
    // cut across the infield, or was put back on the track): only then look along the whole line, and
    // again each time it has gone another half road width, not in every step.
    const bool lost = at.offset > on.RoadWidth();
    if (lost && !(searchedAway_ && glm::distance(position, searchedAt_) < on.RoadWidth() * 0.5f)) {
        // The whole-line result wins only when it is closer than the walk's.
        if (const TrackPath::Projection nearest = path.ProjectNearest(position); nearest.offset < at.offset) at = nearest;
        searchedAt_ = position;
    }
    searchedAway_ = lost;
    // Over the centre line's first point between two steps: on to the next lap of distances, or back.
    const float moved = at.distance - distance_;
    // On a 1000 m track, going from 995 to 5 moves -990, so a wrap is added and the unwrapped
    // distance runs on from 995 to 1005.
    if (moved < -path.Length() * 0.5f) ++wraps_;
    if (moved > path.Length() * 0.5f) --wraps_;
    segment_ = at.segment;
    distance_ = at.distance;
}

void RacePosition::JudgeHeading(glm::vec3 step, float dt, glm::vec3 trackDirection) {
    const float stepLength = glm::length(step);
    const bool moving = dt > 0 && stepLength >= kWrongWayMinSpeed * dt;
    const float cosLimit = std::cos(glm::radians(kWrongWayDegrees));
    // The cosine of 120 degrees is -0.5, so with a track direction of length 1 a 0.2 m step is
    // wrong once it goes back more than 0.1 m along the track. A single step that is not resets
    // the timer.
    if (moving && glm::dot(step, trackDirection) < cosLimit * stepLength)
        wrongWayFor_ += dt;
    else
        wrongWayFor_ = 0;
    wrongWay_ = wrongWayFor_ > kWrongWaySeconds;
}

bool RacePosition::CrossedLine(const RaceTrack& on, int crossing) {
    const bool lapDone = crossing >= 1 && nextCheckpoint_ == on.CheckpointCount();
    // Cleared even when the lap does not count, so the next one needs all its checkpoints afresh.
    nextCheckpoint_ = 0;
    if (!lapDone) return false;
    ++lapsCompleted_;
    const RaceLap* lap = lap_.Get();
    // The lap just completed is already counted, so with lastLap 3 the third one finishes. A
    // larger count also does, for a finish switched on late.
    return lap && lap->finishEnabled && !lap->hasFinished && lapsCompleted_ >= lap->lastLap;
}

void RacePosition::PassGate(const RaceTrack::GatePass& pass) {
    if (pass.forward && nextCheckpoint_ == pass.gate) ++nextCheckpoint_;
    // Riding back undoes only the latest pass: gate 2 is taken back when the count is 3, and
    // otherwise nothing changes.
    if (!pass.forward && nextCheckpoint_ == pass.gate + 1) --nextCheckpoint_;
}

}  // namespace pm::racepos
