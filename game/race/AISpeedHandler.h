#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm::vehicle {
class ComputerDriver;
}

namespace pm::game {

// A computer rider's top speed for the race: drawn once, when the scene starts, between the two
// bounds, so that every race the field spreads out differently.
class AISpeedHandler final : public Behaviour {
public:
    float minimumSpeed = 50;   // km/h
    float maximumSpeed = 100;  // km/h
    Ref<vehicle::ComputerDriver> aiController;  // when empty, the one on this object

    // The draws repeat from this seed on (tests); unseeded they follow the system's entropy.
    static void SeedSpeeds(std::uint32_t seed);

protected:
    void OnSceneStart() override;
};

}  // namespace pm::game
