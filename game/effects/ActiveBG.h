#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace pm::game {

// Shows a background when the scene's controls or animations ask.
class ActiveBG : public Behaviour {
public:
    Ref<Object> bg;  // set in the scene

    void ActiveBg();
};

}  // namespace pm::game
