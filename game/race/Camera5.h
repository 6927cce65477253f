#pragma once
#include "game/race/SlidingCamera.h"

namespace pm::game {

// A fly-by camera of the snow start that glides left while it is shown.
class Camera5 final : public SlidingCamera {
public:
    Camera5() : SlidingCamera({-1, 0, 0}) {}
};

}  // namespace pm::game
