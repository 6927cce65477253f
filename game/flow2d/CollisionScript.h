#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

class play;

// On every bike of "playscreen": counts its laps at its finish trigger, decides the player's place and
// result on the player's last lap, parks a computer rider that has finished, and ends the race when a
// bike hits a deadly obstacle (tag "gameover").
class CollisionScript : public Behaviour {
public:
    // A rider is counted at its finish only after passing more waypoints than this.
    static constexpr int kWaypointsBeforeFinish = 100;
    static constexpr float kParkedHeight = 29.7f;  // local y of a parked rider

    bool once = false;  // set for 5 s after a counted crossing
    int currentLap = 1;

    void FalseOnce();
    void OnPosition();
    void CallGameOver();
    void CallLevelComplete();
    void StopAI();

protected:
    void OnSceneStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    // `once` for 5 s from now.
    void CountOnce();
    void PlayerFinish(play& race);
    void RiderFinish(play& race);
};

// The same behaviour under its other name; a scene may use either.
class PositionChecker final : public CollisionScript {};

}  // namespace pm::game
