#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm::game {

class FadeScript;

// Lifts the scene's black overlay when the scene starts, so the race opens from black.
class FadeOutOnStart : public Behaviour {
public:
    Ref<FadeScript> fade;  // set in the scene

protected:
    void OnSceneStart() override;
};

}  // namespace pm::game
