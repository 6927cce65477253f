/*
 * Stands an upright gate at each checkpoint, then in each fixed step has the active riders follow
 * the centre line, collects those that finished, ranks the field and runs the finish hooks. The
 * order within a step matters: finish numbers must be set before Rank reads them, and laps can
 * take their final place only after it. The hooks come last and work from a local list, because
 * they may destroy this object. Riders are held by handle, and handles that have gone empty are
 * dropped at the start of the step.
 */
#include "packages/racepos/RaceTrack.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

#include "engine/object/Engine.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/Standings.h"

namespace pm::racepos {

RaceTrack::RaceTrack(TrackPath path, std::vector<float> checkpointDistances, float roadWidth)
    : path_(std::move(path)), checkpoints_(std::move(checkpointDistances)), roadWidth_(roadWidth) {
    // Reads the members from here on: the path parameter was moved from in the initialiser list.
    if (!(std::isfinite(roadWidth_) && roadWidth_ > 0))
        throw std::invalid_argument(
            fmt::format("race track \"{}\": road width {} is not a positive number of metres", path_.Name(), roadWidth_));
    for (size_t i = 0; i < checkpoints_.size(); ++i) {
        const float d = checkpoints_[i];
        if (!(std::isfinite(d) && d > 0 && d < path_.Length()))
            throw std::invalid_argument(fmt::format(
                "race track \"{}\": checkpoint {} at {} m is not on the track; checkpoints lie between the line "
                "(0 m) and the end of the lap ({} m)",
                path_.Name(), i, d, path_.Length()));
        if (i > 0 && !(d > checkpoints_[i - 1]))
            throw std::invalid_argument(
                fmt::format("race track \"{}\": checkpoint {} at {} m is not after checkpoint {} at {} m; list them "
                            "in riding order",
                            path_.Name(), i, d, i - 1, checkpoints_[i - 1]));
        const glm::vec3 along = path_.DirectionAt(d);
        // A gate stands upright, so only the horizontal part of the line's direction counts. On a
        // vertical stretch almost nothing is left, and normalising it would divide by a length
        // near zero.
        const glm::vec3 flat(along.x, 0, along.z);
        if (glm::length(flat) < 1e-3f)
            throw std::invalid_argument(fmt::format(
                "race track \"{}\": checkpoint {} at {} m lies on a vertical stretch of the line", path_.Name(), i, d));
        Gate gate;
        gate.origin = path_.PointAt(d);
        gate.forward = glm::normalize(flat);
        gate.side = glm::cross(glm::vec3(0, 1, 0), gate.forward);
        // Pushed once per checkpoint, so a gate's index is also its checkpoint's index, which
        // PassedGates reports.
        gates_.push_back(gate);
    }
}

// Slots come from a counter that does not go back, so dropping a rider leaves the others' slots
// unchanged.
void RaceTrack::Join(RacePosition& rider) { riders_.push_back({&rider, nextGrid_++}); }

void RaceTrack::PassedGates(glm::vec3 from, glm::vec3 to, std::vector<GatePass>& out) const {
    const float halfWidth = roadWidth_ * 0.5f + kGateMargin;
    for (size_t i = 0; i < gates_.size(); ++i) {
        const Gate& g = gates_[i];
        const float before = glm::dot(from - g.origin, g.forward);
        const float after = glm::dot(to - g.origin, g.forward);
        // Being exactly on the plane counts as past it. A step from -2 m to 0 m passes the gate,
        // and the next step, starting at 0 m, does not pass it again.
        const bool forward = before < 0 && after >= 0;
        if (!forward && !(before >= 0 && after < 0)) continue;
        // The two distances lie on different sides of the plane, so the divisor is not zero: -2
        // and 6 give -2 / -8 = 0.25, a quarter of the way through the step.
        const float fraction = before / (before - after);
        const glm::vec3 at = from + (to - from) * fraction - g.origin;
        if (std::abs(glm::dot(at, g.side)) > halfWidth || at.y < -kGateBelow || at.y > kGateAbove) continue;
        out.push_back({static_cast<int>(i), forward, fraction});
    }
    // One fast step can cross several gates; sorting puts them in the order the motion met them,
    // whatever their index or direction.
    std::sort(out.begin(), out.end(), [](const GatePass& a, const GatePass& b) { return a.fraction < b.fraction; });
}

void RaceTrack::FixedUpdate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    std::erase_if(riders_, [](const Rider& r) { return !r.position; });
    finishes_.clear();
    for (const Rider& r : riders_) {
        RacePosition& rider = *r.position.Get();
        if (!rider.IsActiveAndEnabled()) continue;
        passes_.clear();
        // A negative result means the rider did not finish in this step.
        if (const double fraction = rider.Follow(*this, dt, passes_); fraction >= 0)
            finishes_.push_back({rider.lap_, r.position, r.grid, fraction});
    }
    // Riders finishing in the same step are placed by who crossed the line first within it.
    std::sort(finishes_.begin(), finishes_.end(), [](const Finish& a, const Finish& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.grid < b.grid;
    });
    for (const Finish& f : finishes_) {
        f.lap.Get()->hasFinished = true;
        // The count runs on from step to step: with three riders already home, two finishing now
        // get 3 and 4.
        f.position.Get()->finishOrder_ = finished_++;
    }
    Rank();
    if (finishes_.empty()) return;
    for (const Finish& f : finishes_) f.lap.Get()->finishedRacePosition = f.position.Get()->racePosition;
    // A hook may destroy riders, this track, or the scene's objects at once: take what it needs first.
    const std::vector<Finish> finishes = std::move(finishes_);
    // Handles are looked up again for each hook, since an earlier one may have destroyed a later
    // lap. The hook is copied before the call, so it outlives a lap that it destroys itself.
    for (const Finish& f : finishes)
        if (RaceLap* lap = f.lap.Get())
            if (auto hook = lap->onFinished) hook(*lap);
}

// Entries are built in the order of riders_, so ranks[i] belongs to riders_[i]. Handles are not
// checked here, which is why FixedUpdate drops the empty ones first. Inactive riders are ranked
// too, by the progress they last had.
void RaceTrack::Rank() {
    std::vector<StandingEntry> entries;
    entries.reserve(riders_.size());
    for (const Rider& r : riders_) {
        const RacePosition& rider = *r.position.Get();
        entries.push_back({rider.progress_, rider.finishOrder_, r.grid});
    }
    const std::vector<int> ranks = RankStandings(entries);
    for (size_t i = 0; i < riders_.size(); ++i) riders_[i].position.Get()->racePosition = ranks[i];
}

std::vector<RacePosition*> RaceTrack::Standings() const {
    std::vector<RacePosition*> out;
    for (const Rider& r : riders_)
        if (RacePosition* rider = r.position.Get()) out.push_back(rider);
    std::sort(out.begin(), out.end(), [](const RacePosition* a, const RacePosition* b) { return a->racePosition < b->racePosition; });
    return out;
}

}  // namespace pm::racepos
