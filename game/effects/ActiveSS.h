#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace pm::game {

// Shows `Target` `waitTime` seconds of game time after its own object is first shown (unless its
// own object is hidden first).
class ActiveSS : public Behaviour {
public:
    float waitTime = 0;  // set in the scene
    Ref<Object> Target;  // set in the scene

protected:
    void OnCreated() override;

private:
    Routine ShowLater();
};

}  // namespace pm::game
