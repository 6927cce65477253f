#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace pm {
class Object;
}

namespace pm::game {

class RaceRecorder;

// One driving button of the race ("Gas", "Brake", "Left" or "Right", by its object's name): holding it
// raises its value smoothly from 0 to 1, letting go lowers it, and the value goes into the bikes it
// drives. A finger on the button holds it; so may the keyboard, a gamepad and the autopilot, each on
// its own, so that one letting go does not release what another still holds.
class Controller_bike_yul final : public Behaviour, public ui::PointerDownHandler, public ui::PointerUpHandler {
public:
    std::vector<Ref<Object>> PLAYER;  // the bikes this button drives (each with a bike::BikePhysics)
    float input = 0;                   // the button's value, 0..1
    float sensitivity = 5;             // rise and fall per second
    bool pressing = false;             // the button is held
    bool steer_bool = false;           // a steering button is past its threshold
    bool valL = false, valR = false;   // "Left" / "Right" are below the release threshold
    Ref<RaceRecorder> recorder;        // keeps the button's state each frame, or gives it in a replay

    static constexpr float kSteerThreshold = 0.2f;    // a steering value above this steers
    static constexpr float kReleaseThreshold = 0.1f;  // both steering values below this: straight

    // Who holds the button down.
    enum class Presser : std::uint8_t { Finger = 1, Keyboard = 2, Gamepad = 4, Autopilot = 8 };
    void Hold(Presser presser, bool held);
    bool HeldBy(Presser presser) const { return (pressers_ & static_cast<std::uint8_t>(presser)) != 0; }

    void OnPointerDown(const ui::PointerEventData& event) override;
    void OnPointerUp(const ui::PointerEventData& event) override;

protected:
    void Update() override;
    void OnDisabled() override;

private:
    // The value of the button named `name` (cached, looked up again once it is gone); 0 without one.
    float InputOf(const char* name, Ref<Controller_bike_yul>& cache);

    std::uint8_t pressers_ = 0;
    Ref<Controller_bike_yul> left_, right_;
};

}  // namespace pm::game
