#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Renderer;
}

namespace pm::game {

// A glow that blinks: the emission of the first material of the renderer on the object (this
// renderer's own copy) is on for `firstDelay` seconds of game time, then off for `secondDelay`, for
// as long as the object is shown.
class EmissionGlow : public Behaviour {
public:
    static constexpr const char* kKeyword = "_EMISSION";

    float firstDelay = 1;
    float secondDelay = 1;

protected:
    // `behaviourName` names it in error lines.
    explicit EmissionGlow(const char* behaviourName) : name_(behaviourName) {}
    // Takes the renderer into the behaviour's own field; null when the object has none.
    virtual Renderer* TakeRenderer() = 0;
    // Starts the blinking (after one error line when there is nothing to blink or a delay is bad).
    void StartGlow();

private:
    Routine Glow(Ref<Renderer> renderer);
    const char* name_;
};

}  // namespace pm::game
