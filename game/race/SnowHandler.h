#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"

namespace pm::game {

// Snow that comes and goes: from the scene's start, for ever, a random wait of game time with `snow`
// hidden, then a random spell with it shown. Each time is drawn between its two bounds, both included.
class SnowHandler final : public Behaviour {
public:
    Ref<Object> snow;  // the snowfall
    float enableMinTime = 0;  // seconds
    float enableMaxTime = 100;
    float disableMinTime = 0;
    float disableMaxTime = 100;

    // Every snowfall draws from one stream; seeding it repeats a race's weather.
    static void SeedSnow(std::uint32_t seed);

protected:
    void OnSceneStart() override;

private:
    Routine Weather();
};

}  // namespace pm::game
