/*
 * Turns a button's held state into a ramped value and writes it to the bikes. Hold keeps the set
 * of pressers; Update lets the recorder replace the pressed state, moves input, then writes the
 * control chosen by the object's name. Steering is shared by two buttons, so the values of both
 * are read to decide when to centre it.
 */
#include "game/race/Controller_bike_yul.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "game/race/RaceRecorder.h"
#include "packages/bike/BikePhysics.h"

namespace pm::game {

void Controller_bike_yul::Hold(Presser presser, bool held) {
    const auto bit = static_cast<std::uint8_t>(presser);
    // One bit for each presser: finger and keyboard give 1 | 2 = 3, and lifting the finger leaves
    // 2, so pressing stays true.
    pressers_ = held ? (pressers_ | bit) : (pressers_ & ~bit);
    pressing = pressers_ != 0;
}

void Controller_bike_yul::OnPointerDown(const ui::PointerEventData&) { Hold(Presser::Finger, true); }
void Controller_bike_yul::OnPointerUp(const ui::PointerEventData&) { Hold(Presser::Finger, false); }

void Controller_bike_yul::OnDisabled() {
    input = 0;
    pressing = false;
    pressers_ = 0;
}

float Controller_bike_yul::InputOf(const char* name, Ref<Controller_bike_yul>& cache) {
    Controller_bike_yul* found = cache.Get();
    // A cached button that was renamed or switched off is looked up again; when none is found, the
    // 0 returned counts as let go.
    if (!found || found->GetObject().Name() != name || !found->GetObject().ActiveInHierarchy()) {
        Object* object = GetEngine().Find(name);
        found = object ? object->GetComponent<Controller_bike_yul>() : nullptr;
        cache = found ? Ref<Controller_bike_yul>(found) : Ref<Controller_bike_yul>();
    }
    return found ? found->input : 0.0f;
}

void Controller_bike_yul::Update() {
    if (RaceRecorder* log = recorder.Get()) pressing = log->Held(*this, pressing);
    const float step = sensitivity * GetEngine().GetTime().DeltaTime();
    // At sensitivity 5 and a 0.02 s frame the step is 0.1, so a full press takes about 0.2 s.
    input = std::clamp(input + (pressing ? step : -step), 0.0f, 1.0f);

    const auto eachBike = [this](auto&& write) {
        for (const Ref<Object>& bike : PLAYER)
            if (Object* object = bike.Get())
                if (auto* physics = object->GetComponent<bike::BikePhysics>()) write(*physics);
    };
    const std::string& name = GetObject().Name();
    if (name == "Gas") {
        eachBike([&](bike::BikePhysics& b) { b.accelFwd = input; });
    } else if (name == "Brake") {
        if (input > 0)
            eachBike([&](bike::BikePhysics& b) {
                b.accelFwd = 0;
                b.accelBack = -input;
            });
        else
            eachBike([](bike::BikePhysics& b) { b.accelBack = 0; });
    } else if (name == "Left" || name == "Right") {
        // Between the two thresholds nothing is written: a value falling through 0.15 leaves the
        // last steerAmount in place until both buttons are below 0.1.
        steer_bool = input > kSteerThreshold;
        if (steer_bool) {
            const float steer = name == "Left" ? -input : input;
            eachBike([&](bike::BikePhysics& b) { b.steerAmount = steer; });
        }
    }

    valL = InputOf("Left", left_) < kReleaseThreshold;
    valR = InputOf("Right", right_) < kReleaseThreshold;
    if (valL && valR) {
        eachBike([](bike::BikePhysics& b) { b.steerAmount = 0; });
        valL = valR = false;
    }
}

}  // namespace pm::game
