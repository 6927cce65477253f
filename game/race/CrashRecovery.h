#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Rigidbody;
}
namespace pm::bike {
class BikePhysics;
}
namespace pm::racepos {
class RacePosition;
}

namespace pm::game {

// Puts the player's bike back on the road after a crash. A crash is a fall (the bike model judges it:
// tipped past its fall angle long enough, upside down included; a fallen bike lies on its body until
// it is put back) or being stuck: gaining less than kStuckProgress along the track in stuckSeconds
// of its rider asking it to move (throttle open, or the brake backing it off), at any speed, or
// falling back more than kLostGround behind the furthest it got while asking (riding away from the
// way on, circling off the road). After a beat of beatSeconds the bike stands
// upright at rest on the centre line at the distance its race position had reached, facing the
// riding direction: never further on, so crashing gains nothing, and a little before a checkpoint
// of the lap it went round off the road, so that it passes that one and keeps the lap, or with a
// run-up before a steep climb (RacePosition::PutBackDistance), and across the road rather than
// along it, so no checkpoint or line is crossed and the laps stay as they were. Once the bike no
// longer obeys its rider (the finish), or while its body is held kinematic (a race lost and frozen,
// a pause), it does nothing.
class CrashRecovery final : public Behaviour {
public:
    // Short enough that a stuck bike rides on again within about 5 s of its last headway: a bike
    // slowed in a bend still gets kStuckProgress on in this time.
    float stuckSeconds = 2.0f;
    float beatSeconds = 0.5f;

    static constexpr float kStuckProgress = 2.0f;  // m along the track over the stuck time
    static constexpr float kLostGround = 3.0f;     // m behind the furthest it got

    // Times the bike was put back in this race.
    int PutBacks() const { return putBacks_; }

protected:
    void OnSceneStart() override;
    void FixedUpdate() override;

private:
    bool Stuck(float dt);
    void PutBack();

    Ref<bike::BikePhysics> bike_;
    Ref<Rigidbody> body_;
    Ref<racepos::RacePosition> position_;
    bool marked_ = false;   // stuckFrom_ holds the progress it must get on from
    float stuckFor_ = 0;    // s of asking to move since then
    double stuckFrom_ = 0;
    float crashedFor_ = -1;  // s since the crash was noticed; negative while riding
    int putBacks_ = 0;
};

}  // namespace pm::game
