#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// The cinematic count-down: each count picture with a fly-by camera picked at random (never the
// same one twice), then the final camera with the fire, then the riders go and the music starts.
class StartCutScene : public Behaviour {
public:
    // Set in the scene.
    Ref<Object> countDown;  // kept for the scene; not read
    Ref<Object> finalCamera;
    Ref<Object> fire;
    std::vector<Ref<Object>> counts;   // the three counts and the go signal, in that order
    std::vector<Ref<Object>> cameras;  // the fly-by cameras still to pick from
    // The cameras picked so far, in order.
    std::vector<Ref<Object>> newCamerasList;
    std::int32_t rand = 0;  // index of the last pick

protected:
    void OnEnabled() override;

private:
    Routine Sequence();
    void PickCamera();
};

}  // namespace pm::game
