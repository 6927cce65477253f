#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A steady spin about one local axis: toward -150000 or +150000 degrees at `speed` degrees per
// second, starting again from where it began when it gets there.
class LoopRotate : public Behaviour {
public:
    // Set in the scene: 0, 1, 2 turn x, y, z toward -150000; 3, 4, 5 turn them toward +150000; any
    // other value keeps the object still.
    int movement = 0;
    float speed = 0;  // set in the scene: degrees per second

protected:
    void OnCreated() override;
};

}  // namespace pm::game
