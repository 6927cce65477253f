#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// The start/finish gate: once the player's bike has crossed it, the board over the road turns round
// and the gate's collider is switched off.
class StartLine : public Behaviour {
public:
    Ref<Object> board;
    bool once = false;

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pm::game
