#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "tests/support/TestTrack.h"

namespace pm::racepos::testing {

// One stretch of a scripted ride: to `to` metres along the centre line (laps counted on from the
// start, so it may be behind the rider: then it rides backwards), at `speed` m/s. A cut goes there in
// a straight line instead, off the road wherever the road bends away.
struct Leg {
    double to = 0;
    float speed = 20;
    bool cut = false;
};

// Moves its object in every fixed step, as the physics will: along the centre line at a lateral
// offset, leg after leg; once the legs are ridden it leaves the object where it is.
class Ride final : public Behaviour {
public:
    Ride(const TrackPath& path, double start, float lateral, std::vector<Leg> legs)
        : path_(path), along_(start), lateral_(lateral), legs_(std::move(legs)), at_(On(start)) {}

    glm::vec3 Start() const { return at_; }
    bool Done() const { return leg_ >= legs_.size(); }
    void Then(std::vector<Leg> legs) { legs_.insert(legs_.end(), legs.begin(), legs.end()); }
    double Along() const { return along_; }

protected:
    void FixedUpdate() override {
        if (Done()) return;
        double left = legs_[leg_].speed * GetEngine().GetTime().DeltaTime();
        while (left > 0 && !Done()) {
            const Leg& leg = legs_[leg_];
            if (leg.cut) {
                const glm::vec3 target = On(leg.to);
                const glm::vec3 way = target - at_;
                const double length = glm::length(way);
                if (length <= left) {
                    at_ = target;
                    along_ = leg.to;
                    left -= length;
                    ++leg_;
                } else {
                    at_ += way * static_cast<float>(left / length);
                    left = 0;
                }
                continue;
            }
            const double remaining = leg.to - along_;
            const double move = std::min(std::abs(remaining), left);
            along_ += remaining < 0 ? -move : move;
            left -= move;
            if (move == std::abs(remaining)) ++leg_;
            at_ = On(along_);
        }
        GetTransform().SetPosition(at_);
    }

private:
    glm::vec3 On(double along) const {
        const float d = static_cast<float>(along);
        const glm::vec3 forward = path_.DirectionAt(d);
        return path_.PointAt(d) + glm::normalize(glm::vec3(forward.z, 0, -forward.x)) * lateral_;
    }

    const TrackPath& path_;
    double along_;
    float lateral_;
    std::vector<Leg> legs_;
    size_t leg_ = 0;
    glm::vec3 at_;
};

// An engine on the game's headless clock (60 frames a second, two fixed steps each) with the shared
// test track as its race track.
struct RaceRig : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    const pm::testing::TestTrack& layout = pm::testing::GetTestTrack();
    RaceTrack* track = nullptr;
    float length = layout.length;

    RaceRig() {
        std::vector<float> checkpoints;
        for (const auto& mark : layout.checkpoints) checkpoints.push_back(mark.distance);
        track = &engine.CreateObject("Track").AddComponent<RaceTrack>(TrackPath("test track", layout.centreLine),
                                                                      checkpoints, layout.roadWidth);
    }

    struct Rider {
        Object* object = nullptr;
        RacePosition* position = nullptr;
        RaceLap* lap = nullptr;
        Ride* ride = nullptr;
    };
    // A rider `start` metres along the line (negative: behind it) riding the legs; with no legs it
    // stays where the test puts it.
    Rider AddRider(const std::string& name, double start, std::vector<Leg> legs = {}, float lateral = 0) {
        Rider r;
        r.object = &engine.CreateObject(name);
        r.ride = &r.object->AddComponent<Ride>(track->Path(), start, lateral, std::move(legs));
        r.object->GetTransform().SetPosition(r.ride->Start());
        r.position = &r.object->AddComponent<RacePosition>();
        r.lap = &r.object->AddComponent<RaceLap>();
        return r;
    }
    // Puts a rider that has no legs left `along` metres along the line.
    void Put(const Rider& r, double along) { r.object->GetTransform().SetPosition(track->Path().PointAt(static_cast<float>(along))); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    // Runs until every ride is done (at most `limit` seconds), and a frame more: the track looks at
    // the riders before they move in a step.
    void RideOut(const std::vector<Rider>& riders, double limit = 300) {
        for (int frame = 0; frame < limit * 60; ++frame) {
            bool done = true;
            for (const Rider& r : riders) done = done && r.ride->Done();
            if (done) return Frames(1);
            Frames(1);
        }
        ADD_FAILURE() << "the rides did not end within " << limit << " s";
    }
};

}  // namespace pm::racepos::testing
