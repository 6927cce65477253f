#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Two lights, the object's first two children, that take turns every 0.8 s for ever, the first one
// (red) first.
class LightOnOff : public Behaviour {
public:
    static constexpr float kSwitchSeconds = 0.8f;

    // Shows child 0 and hides child 1; BlueOn follows after 0.8 s.
    void RedOn();
    // Hides child 0 and shows child 1; RedOn follows after 0.8 s.
    void BlueOn();

protected:
    void OnCreated() override;

private:
    void Show(size_t lit);
};

}  // namespace pm::game
