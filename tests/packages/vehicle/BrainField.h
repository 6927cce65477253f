#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "packages/vehicle/DriverBrain.h"
#include "packages/vehicle/WaypointPath.h"
#include "tests/packages/vehicle/KinematicRider.h"

namespace pm::vehicle::testing {

constexpr float kStep = 1.0f / 120;

// Computer riders on kinematic bikes: in each step every brain decides from the same states (as the
// fixed updates before a physics step do), then every bike moves.
class BrainField {
public:
    struct Entrant {
        KinematicRider bike;
        DriverBrain brain;
        int putBacks = 0;
        std::vector<float> lapTimes;  // seconds from the start at each completed lap
    };

    explicit BrainField(const WaypointPath& path) : path_(path) {}

    Entrant& Add(glm::vec3 position, glm::vec3 forward, std::uint64_t seed, const DriverSettings& settings = {}) {
        return entrants_.emplace_back(Entrant{KinematicRider(path_.Line(), position, forward, settings),
                                              DriverBrain(path_, seed, settings), 0, {}});
    }
    // On the centre line `distance` metres along (behind the start when negative), riding forward.
    Entrant& AddAt(float distance, float lateral, std::uint64_t seed, const DriverSettings& settings = {}) {
        return Add(path_.PointAt(distance, lateral), path_.Line().DirectionAt(distance), seed, settings);
    }
    Entrant& operator[](size_t i) { return entrants_[i]; }
    size_t Size() const { return entrants_.size(); }
    float Time() const { return time_; }

    // Scripted traffic the riders see besides each other, refreshed before each step.
    std::function<std::vector<Traffic>()> scripted;

    void Step() {
        const std::vector<Traffic> extra = scripted ? scripted() : std::vector<Traffic>{};
        decisions_.clear();
        for (size_t i = 0; i < entrants_.size(); ++i) {
            std::vector<Traffic> others = extra;
            for (size_t j = 0; j < entrants_.size(); ++j)
                if (j != i) others.push_back(entrants_[j].bike.AsTraffic());
            decisions_.push_back(entrants_[i].brain.Drive(entrants_[i].bike.State(), others, kStep));
        }
        time_ += kStep;
        for (size_t i = 0; i < entrants_.size(); ++i) {
            Entrant& e = entrants_[i];
            if (decisions_[i].putBack) {
                e.bike.Place(*decisions_[i].putBack);
                ++e.putBacks;
                EXPECT_EQ(e.putBacks, e.brain.PutBacks());
            } else {
                e.bike.Step(decisions_[i].inputs, kStep);
            }
            while (static_cast<int>(e.lapTimes.size()) < e.brain.Lap()) e.lapTimes.push_back(time_);
        }
    }
    // Steps until `done` or `seconds` have passed; true when done.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float end = time_ + seconds;
        while (time_ < end) {
            if (done()) return true;
            Step();
        }
        return done();
    }

private:
    const WaypointPath& path_;
    std::deque<Entrant> entrants_;
    std::vector<DriveDecision> decisions_;
    float time_ = 0;
};

}  // namespace pm::vehicle::testing
