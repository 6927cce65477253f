/*
 * Blends the image's colour each late update from idle to pressed by the button's input, 0.5
 * giving the midpoint.
 */
#include "game/race/DrivingButtonLook.h"

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "game/race/Controller_bike_yul.h"

namespace pm::game {

void DrivingButtonLook::LateUpdate() {
    const Controller_bike_yul* b = button.Get();
    ui::Image* image = face.Get();
    if (b && image) image->color = glm::mix(idle, pressed, b->input);
}

}  // namespace pm::game
