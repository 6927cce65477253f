#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// In every race scene: a race starts neither lost nor won.
class ResetVariables : public Behaviour {
protected:
    void OnCreated() override;
};

}  // namespace pm::game
