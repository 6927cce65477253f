#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/Draw.h"

namespace pm::ui {
class Image;
}

namespace pm::game {

class Controller_bike_yul;

// A driving button lights up as its value rises, so the player sees what the bike is given.
class DrivingButtonLook final : public Behaviour {
public:
    Ref<Controller_bike_yul> button;
    Ref<ui::Image> face;
    ui::Color idle{0.08f, 0.1f, 0.14f, 0.45f};
    ui::Color pressed{0.95f, 0.55f, 0.15f, 0.8f};

protected:
    void LateUpdate() override;
};

}  // namespace pm::game
