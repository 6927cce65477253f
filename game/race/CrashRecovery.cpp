#include "game/race/CrashRecovery.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"

namespace pm::game {

void CrashRecovery::OnSceneStart() {
    Object& object = GetObject();
    bike_ = object.GetComponent<bike::BikePhysics>();
    body_ = object.GetComponent<Rigidbody>();
    position_ = object.GetComponent<racepos::RacePosition>();
    if (!bike_ || !body_ || !position_)
        Log::Error(fmt::format("race: \"{}\" cannot be put back after a crash: it needs a BikePhysics, a Rigidbody "
                               "and a RacePosition",
                               object.Name()));
}

bool CrashRecovery::Stuck(float dt) {
    const bike::BikePhysics& bike = *bike_;
    const double progress = position_->Progress();
    if (!marked_ || progress - stuckFrom_ > kStuckProgress) {
        marked_ = true;
        stuckFor_ = 0;
        stuckFrom_ = progress;
    }
    // Only the time its rider asks it to move counts (the moments between pushing on and backing off
    // included, but not a wait with the controls let go), at whatever speed: against a wall, rocking
    // in a hollow or circling off the road, it gets no further on.
    if (!(bike.accelFwd > 0 || bike.accelBack < 0)) return false;
    stuckFor_ += dt;
    // Every metre lost is one more to ride again after the put-back: one far behind is not waited for.
    return stuckFor_ >= stuckSeconds || progress < stuckFrom_ - kLostGround;
}

void CrashRecovery::FixedUpdate() {
    bike::BikePhysics* bike = bike_.Get();
    racepos::RacePosition* position = position_.Get();
    // A body the race holds (frozen for a result or a pause, parked) is not the rider's to move:
    // its rider may still ask, but it gets nowhere, and putting it back would only repeat.
    if (!bike || !body_ || !position || !position->OnTrack() || !bike->activeControl || body_->IsKinematic()) {
        marked_ = false;
        crashedFor_ = -1;
        return;
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    if (crashedFor_ < 0) {
        if (bike->State().fallen || Stuck(dt)) crashedFor_ = 0;
        return;
    }
    crashedFor_ += dt;
    if (crashedFor_ >= beatSeconds) PutBack();
}

void CrashRecovery::PutBack() {
    const racepos::RaceTrack* track = position_->track.Get();
    if (!track) return;
    const racepos::TrackPath& line = track->Path();
    const float distance = position_->PutBackDistance();
    // A hair above the road, so that the wheels settle onto it rather than start inside it.
    constexpr float kLift = 0.05f;
    const glm::vec3 spot = line.PointAt(distance) + glm::vec3(0, kLift, 0);
    const glm::quat facing = glm::quatLookAtLH(line.DirectionAt(distance), glm::vec3(0, 1, 0));
    bike_->Model().Reset(*body_, spot, facing);
    marked_ = false;
    crashedFor_ = -1;
    ++putBacks_;
    Log::Info(fmt::format("race: \"{}\" put back after a crash at {:.1f} m, lap {}", GetObject().Name(), distance,
                          position_->LapsCompleted() + 1));
}

}  // namespace pm::game
