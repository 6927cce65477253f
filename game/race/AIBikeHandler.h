#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
}

namespace pm::game {

// Holds every computer rider at the start until the start sequence releases them.
class AIBikeHandler : public Behaviour {
public:
    ~AIBikeHandler() override;
    static AIBikeHandler* Static;

    std::vector<Ref<Object>> AIBikes;  // set in the scene

    void StartAI();
    void StopAI();

protected:
    void OnCreated() override;
};

}  // namespace pm::game
