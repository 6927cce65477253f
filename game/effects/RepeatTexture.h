#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Renderer;
}

namespace pm::game {

// Scrolls the main texture of its renderer's material with game time: the offset is the game time
// since the start times `scrollSpeed`, along x (movement 0), y (1) or both (2); any other movement
// leaves the material alone.
class RepeatTexture : public Behaviour {
public:
    int movement = 0;       // set in the scene
    float scrollSpeed = 0;  // set in the scene: texture widths a second
    float offset = 0;       // the last offset applied
    Ref<Renderer> _renderer;

protected:
    void OnCreated() override;
    void Update() override;
};

}  // namespace pm::game
