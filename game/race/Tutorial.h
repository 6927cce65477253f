#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// The hints over the driving controls, shown in the first race of the installation: they pop up,
// stay a while and shrink away, and touches are held off meanwhile.
class Tutorial : public Behaviour {
public:
    std::vector<Ref<Object>> tags;  // the hint labels, at scale 0; set in the scene

    // Called as each label's pop-up ends.
    void ScaleZero();
    // Called as each label's shrink ends.
    void Ready();

protected:
    void Update() override;
};

}  // namespace pm::game
