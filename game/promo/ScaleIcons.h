#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Sizes an icon holder to the main camera's orthographic size and puts it at the left edge of the
// screen, for scenes drawn with an orthographic camera.
class ScaleIcons : public Behaviour {
protected:
    void OnEnabled() override;
};

}  // namespace pm::game
