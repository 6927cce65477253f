#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A button that pulses: it swells to 110% and back with a springy ease, for ever.
class ScaleBtnEffect : public Behaviour {
protected:
    void OnCreated() override;
};

}  // namespace pm::game
