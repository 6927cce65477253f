// A lap of the shared test track: bends, the hill and its jump, on a road mesh with smooth normals.
#include <cmath>

#include "tests/packages/bike/BikeRig.h"
#include "tests/support/TestTrack.h"

namespace pm::bike::testing {
namespace {

using pm::testing::GetTestTrack;
using pm::testing::TestTrack;

// Rides the centre line: aims at a point ahead, slows for the bends ahead, as simply as that can be.
class LineRider final : public Behaviour {
public:
    LineRider(BikePhysics& bike, float topSpeed) : bike_(&bike), topSpeed_(topSpeed) {}
    float distance = 0;  // along the centre line, counted on past the lap
    float farthestOffLine = 0;

protected:
    void FixedUpdate() override {
        const TestTrack& track = GetTestTrack();
        const Rigidbody& body = *bike_->GetObject().GetComponent<Rigidbody>();
        const glm::vec3 at = body.Position();
        // Follow the line from where it was last, a few metres at a time.
        for (;;) {
            const float ahead = distance + 0.5f;
            if (glm::length(track.MarkAt(ahead).position - at) >= glm::length(track.MarkAt(distance).position - at)) break;
            distance = ahead;
        }
        const glm::vec3 onLine = track.MarkAt(distance).position;
        farthestOffLine = std::max(farthestOffLine, glm::length(glm::vec2(at.x - onLine.x, at.z - onLine.z)));

        const BikeSettings& s = bike_->Model().Settings();
        const float speed = std::max(bike_->State().forwardSpeed, 1.0f);
        const float look = std::max(8.0f, 0.6f * speed);
        const glm::vec3 target = track.MarkAt(distance + look).position - at;
        const glm::vec3 heading = body.Rotation() * glm::vec3(0, 0, 1);
        const float angle = std::atan2(heading.z * target.x - heading.x * target.z, heading.x * target.x + heading.z * target.z);
        const float curvature = 2.0f * std::sin(angle) / look;
        const float lock = MaxSteerAngle(speed, s.wheelbase, glm::radians(s.casterDegrees), s.MaxLean(),
                                         glm::radians(s.steerLockDegrees));
        bike_->steerAmount = std::clamp(std::atan(curvature * s.wheelbase / std::cos(glm::radians(s.casterDegrees))) / lock, -1.0f, 1.0f);

        // The bend ahead (seen from above) sets the speed: √(a·r) with the lateral grip the lean
        // holds, less a margin.
        float bend = 0;
        const auto flat = [&](float d) {
            const glm::vec3 f = track.MarkAt(d).forward;
            return glm::normalize(glm::vec2(f.x, f.z));
        };
        for (float d = 0; d < 40; d += 4)
            bend = std::max(bend, std::acos(std::clamp(glm::dot(flat(distance + d), flat(distance + d + 4)), -1.0f, 1.0f)) / 4.0f);
        const float lateral = 0.8f * kGravity * std::tan(s.MaxLean());
        const float wanted = bend > 1e-4f ? std::min(topSpeed_, std::sqrt(lateral / bend)) : topSpeed_;
        const float error = wanted - bike_->State().forwardSpeed;
        bike_->accelFwd = std::clamp(error * 0.5f, 0.0f, 1.0f);
        bike_->accelBack = std::clamp(error * 0.3f, -1.0f, 0.0f);
    }

private:
    BikePhysics* bike_;
    float topSpeed_;
};

struct TrackRun : BikeWorld {
    BikePhysics* bike = nullptr;
    LineRider* rider = nullptr;
    float airborne = 0;
    bool fell = false;

    explicit TrackRun(float topSpeed) {
        const TestTrack& track = GetTestTrack();
        pm::testing::RoadMesh road = track.BuildRoadMesh();
        Object& o = engine.CreateObject("Road");
        auto& mesh = o.AddComponent<TriangleMeshCollider>();
        mesh.SetMesh(std::move(road.positions), std::move(road.indices), std::move(road.normals));
        mesh.SetMaterial(dirt);
        bike = &Bike("Rider", track.grid[0].position);
        rider = &bike->GetObject().AddComponent<LineRider>(*bike, topSpeed);
        rider->distance = track.grid[0].distance - track.length;
        EveryStep([this] {
            airborne = std::max(airborne, bike->State().airborneTime);
            fell = fell || bike->State().fallen;
        });
    }
};

using BikeTrack = BikeRig;

TEST_F(BikeTrack, ALapStaysOnTheRoadAndLandsTheJump) {
    TrackRun run(80 / 3.6f);
    const float lap = GetTestTrack().length;
    int frames = 0;
    while (run.rider->distance < lap && frames < 60 * 60) {
        run.Frames(1);
        ++frames;
    }
    EXPECT_GE(run.rider->distance, lap);
    EXPECT_LT(frames, 45 * 60);
    EXPECT_FALSE(run.fell);
    EXPECT_LT(run.rider->farthestOffLine, 0.5f * TestTrack::kRoadWidth - 1.0f);
    EXPECT_GT(run.airborne, 0.8f);  // off the lip at 80 km/h: about a second in the air
    EXPECT_TRUE(log.Lines().empty());

    // The same lap again in a world built alike ends in the same state, bit for bit.
    TrackRun again(80 / 3.6f);
    again.Frames(frames);
    EXPECT_EQ(again.World().Checksum(), run.World().Checksum());
}

}  // namespace
}  // namespace pm::bike::testing
