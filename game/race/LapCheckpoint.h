#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Collider;
class Object;
}  // namespace pm

namespace pm::game {

class RacingGameplay;

// A gate across the road (a trigger collider on its object) that tells RacingGameplay when a rider
// has passed it: once the rider's body has left the gate. For the player ("Player" tag) the line
// counts the lap and starts the next one, the middle and the end checkpoints arm it; a computer
// rider passing the line may have finished (CountEnemyLap).
class LapCheckpoint : public Behaviour {
public:
    enum class Gate { Line, Middle, End };
    Gate gate = Gate::Middle;
    Ref<RacingGameplay> racing;  // set in the scene

    // Puts the gates of a track on its line and checkpoints (in riding order): the line, the middle
    // one of the checkpoints and the last. False, after an error line, when there are none to use.
    static bool PlaceGates(RacingGameplay& racing, Object* line, const std::vector<Object*>& checkpoints);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Passed(Object& rider);

    // A rider's colliders in the gate: it has passed when the last of them leaves.
    struct Inside {
        Ref<Object> rider;
        Ref<Collider> collider;
    };
    std::vector<Inside> inside_;
};

}  // namespace pm::game
