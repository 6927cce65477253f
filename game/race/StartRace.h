#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// The text count-down "3", "2", "1" over three fixed cameras; then the race camera, and the release:
// the riders go, the lap and position texts show and the race runs faster than real time.
class StartRace : public Behaviour {
public:
    ~StartRace() override;
    static StartRace* Static;

    // Set in the scene.
    std::vector<Ref<Object>> aiCars;   // each with its computer driver, off until the release
    std::vector<Ref<Object>> cameras;  // the three count-down cameras
    Ref<Object> counter;               // with the count-down text
    Ref<Object> lapsText;
    Ref<Object> positionText;

    // The release.
    void StartAI();

protected:
    void OnSceneStart() override;

private:
    Routine Count();
    void ShowCount(const char* text, float r, float g, float b);
};

}  // namespace pm::game
