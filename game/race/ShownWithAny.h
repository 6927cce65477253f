#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// Shows `shown` exactly while at least one of `panels` is shown: a part several panels share (the
// finishing names list of the result panels) is built once and appears with whichever panel is up.
// Checked after each frame's updates, so it follows in the frame the panel changes, at any time scale.
class ShownWithAny : public Behaviour {
public:
    // Set in the scene.
    Ref<Object> shown;
    std::vector<Ref<Object>> panels;

protected:
    void LateUpdate() override;
};

}  // namespace pm::game
