#pragma once
#include <glm/glm.hpp>

namespace pm {
class Transform;
}

namespace pm::game {

// The bob of the world arrows: from where the arrow stands to that point moved by `offset`, on the
// world plane z = 0, over half a second, easing out, there and back for ever.
void StartArrowBob(Transform& arrow, glm::vec2 offset);

}  // namespace pm::game
