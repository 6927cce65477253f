#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "packages/racepos/TrackPath.h"

namespace pm::racepos {

class RacePosition;
class RaceLap;

// The track a race is ridden on: its centre line, the checkpoints a lap must pass in order, and the
// riders on it. In every fixed step it follows each rider along the line, counts laps, ranks the
// riders and runs the finishing hooks of those that completed their last lap. The start line lies
// across the centre line's first point.
//
// A checkpoint (and the line) is a gate across the road: the rider's motion between two steps must
// pass through it. This is geometry, not sampling, so a rider at any speed gets each pass exactly
// once, and a rider that leaves the road to go round a checkpoint has not passed it.
class RaceTrack final : public Behaviour {
public:
    // Checkpoints are distances along the centre line, in riding order. Throws std::invalid_argument
    // naming the path when the road width is not a positive number, or a checkpoint distance is not
    // finite, not inside (0, length), or not after the one before.
    RaceTrack(TrackPath path, std::vector<float> checkpointDistances, float roadWidth);

    const TrackPath& Path() const { return path_; }
    const std::vector<float>& CheckpointDistances() const { return checkpoints_; }
    int CheckpointCount() const { return static_cast<int>(checkpoints_.size()); }
    float RoadWidth() const { return roadWidth_; }

    // Detect checkpoint passes from the riders' motion. A race whose trigger colliders report them
    // (RacePosition::OnCheckpoint) switches this off, so each pass has one source.
    bool checkpointGates = true;

    // The riders on this track, leader first.
    std::vector<RacePosition*> Standings() const;

    // A gate spans the road and this far beyond each edge (a bike running wide out of a bend still
    // passes; one cutting across the infield does not), and from below the centre line to above it
    // (a bike in the air over a crest still passes).
    static constexpr float kGateMargin = 6.0f;
    static constexpr float kGateBelow = 2.0f;
    static constexpr float kGateAbove = 10.0f;

protected:
    void FixedUpdate() override;

private:
    friend class RacePosition;

    struct Gate {
        glm::vec3 origin{0.0f};
        glm::vec3 forward{0.0f};  // horizontal, in riding order
        glm::vec3 side{0.0f};     // horizontal, across the road
    };
    // A pass through a gate during one step's motion.
    struct GatePass {
        int gate = 0;
        bool forward = true;
        double fraction = 0;  // of the way through the step's motion
    };
    struct Rider {
        Ref<RacePosition> position;
        int grid = 0;
    };
    struct Finish {
        Ref<RaceLap> lap;
        Ref<RacePosition> position;
        int grid = 0;
        double fraction = 0;
    };

    void Join(RacePosition& rider);
    // Appends the gates that the motion from `from` to `to` passes through.
    void PassedGates(glm::vec3 from, glm::vec3 to, std::vector<GatePass>& out) const;
    void Rank();

    TrackPath path_;
    std::vector<float> checkpoints_;
    float roadWidth_;
    std::vector<Gate> gates_;
    std::vector<Rider> riders_;  // grid order
    int nextGrid_ = 0;
    int finished_ = 0;
    std::vector<GatePass> passes_;  // scratch, kept to spare an allocation per rider per step
    std::vector<Finish> finishes_;  // scratch
};

}  // namespace pm::racepos
