#pragma once
#include "game/race/SlidingCamera.h"

namespace pm::game {

// A fly-by camera of the snow start that glides up while it is shown.
class Camera3 final : public SlidingCamera {
public:
    Camera3() : SlidingCamera({0, 1, 0}) {}
};

}  // namespace pm::game
