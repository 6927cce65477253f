#pragma once
#include "game/race/SlidingCamera.h"

namespace pm::game {

// A fly-by camera of the snow start that glides right while it is shown.
class Camera6 final : public SlidingCamera {
public:
    Camera6() : SlidingCamera({1, 0, 0}) {}
};

}  // namespace pm::game
