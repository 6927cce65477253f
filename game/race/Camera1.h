#pragma once
#include "game/race/ZoomingCamera.h"

namespace pm::game {

// A fly-by camera of the snow start that zooms in while it is shown.
class Camera1 final : public ZoomingCamera {};

}  // namespace pm::game
