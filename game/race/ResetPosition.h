#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Puts its object back at a set local position each time it is enabled, disabled, or both.
class ResetPosition final : public Behaviour {
public:
    float xValue = 0;
    float yValue = 0;
    float zValue = 0;
    bool resetOnEnable = false;
    bool resetOnDisable = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Reset();
};

}  // namespace pm::game
